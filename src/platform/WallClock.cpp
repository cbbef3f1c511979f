/*
 * Takes the time from the installed clock, or from the system clock when none is installed; the
 * pointer is not owned.
 */
#include "platform/WallClock.h"

#include <atomic>

namespace kalvio::platform {
namespace {
std::atomic<WallClock*> installed{nullptr};
}

std::chrono::system_clock::time_point WallNow() {
    if (WallClock* clock = installed.load()) return clock->Now();
    return std::chrono::system_clock::now();
}

WallClock* InstallWallClock(WallClock* clock) { return installed.exchange(clock); }

}  // namespace kalvio::platform
