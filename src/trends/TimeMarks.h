#pragma once
#include <string>
#include <vector>

#include "trends/Trend.h"

namespace kalvio::trends {

// A mark of a time axis, at a round time of the PC's local clock.
struct TimeMark {
    Millis time = 0;
    std::string label;      // "13:20", "13:20:30" under a minute a step, the date "15.12" at midnight
    bool dayStart = false;  // a local midnight
};

// The marks between `from` and `to` (both included) at the smallest round step that
// gives no more than `most`, placed by the local clock: across a change of offset
// the marks stay on round local times (an hour the clock went back is marked twice,
// one it skipped not at all).
std::vector<TimeMark> TimeMarks(Millis from, Millis to, int most);

// A reading's local time as the cursor shows it: 15.12.2026 13:17:02.
std::string CursorTime(Millis time);

}  // namespace kalvio::trends
