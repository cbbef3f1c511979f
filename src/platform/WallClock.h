#pragma once
#include <chrono>

namespace kalvio::platform {

// Where every time stamp written to a file comes from; replaceable, so tests can move
// the date across midnight without waiting for it.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual std::chrono::system_clock::time_point Now() = 0;
};

std::chrono::system_clock::time_point WallNow();

// Installs a process-wide clock; nullptr restores the system's. Returns the previous one.
WallClock* InstallWallClock(WallClock* clock);

}  // namespace kalvio::platform
