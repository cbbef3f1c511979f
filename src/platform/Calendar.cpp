#include "platform/Calendar.h"

#include <atomic>
#include <ctime>

namespace kalvio::platform {
namespace {
std::atomic<Calendar*> installed{nullptr};
}

CalendarDate Today() {
    if (const Calendar* calendar = installed.load()) return calendar->Today();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

Calendar* InstallCalendar(Calendar* calendar) { return installed.exchange(calendar); }

}  // namespace kalvio::platform
