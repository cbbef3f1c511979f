#pragma once
#include <ctime>

namespace kalvio::platform {

// A moment in the PC's local time, with how far that is ahead of UTC then.
struct LocalTime {
    std::tm fields{};
    long utcOffsetSeconds = 0;
};

LocalTime ToLocalTime(std::time_t moment);

}  // namespace kalvio::platform
