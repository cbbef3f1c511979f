/*
 * Gives today's date from the installed calendar when there is one, otherwise from the PC's clock
 * in local time.
 */
#include "platform/Calendar.h"

#include <atomic>
#include <ctime>

#include "platform/LocalTime.h"

namespace kalvio::platform {
namespace {
std::atomic<Calendar*> installed{nullptr};
}

CalendarDate Today() {
    if (const Calendar* calendar = installed.load()) return calendar->Today();
    const std::time_t now = std::time(nullptr);
    const std::tm local = ToLocalTime(now).fields;
    // tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

Calendar* InstallCalendar(Calendar* calendar) { return installed.exchange(calendar); }

}  // namespace kalvio::platform
