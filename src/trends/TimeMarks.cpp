#include "trends/TimeMarks.h"

#include <cstdio>

#include "platform/LocalTime.h"

namespace kalvio::trends {

namespace {

constexpr Millis kSteps[] = {kSecond,  2 * kSecond, 5 * kSecond, 10 * kSecond, 15 * kSecond, 30 * kSecond,
                             kMinute,  2 * kMinute, 5 * kMinute, 10 * kMinute, 15 * kMinute, 30 * kMinute,
                             kHour,    2 * kHour,   3 * kHour,   6 * kHour,    12 * kHour,   kDay,
                             2 * kDay, 7 * kDay,    14 * kDay,   28 * kDay};

platform::LocalTime LocalAt(Millis time) {
    return platform::ToLocalTime(static_cast<std::time_t>(FloorDiv(time, kSecond)));
}

Millis OffsetAt(Millis time) { return LocalAt(time).utcOffsetSeconds * kSecond; }

// The instant of the round local time at or before `time`. The round time takes its own
// offset, which differs from that of `time` when the clock changed between them.
Millis RoundDown(Millis time, Millis step) {
    const Millis wall = FloorDiv(time + OffsetAt(time), step) * step;
    Millis at = wall - OffsetAt(time);
    const Millis offset = OffsetAt(at);
    if (OffsetAt(wall - offset) == offset) at = wall - offset;
    return at;
}

}  // namespace

std::vector<TimeMark> TimeMarks(Millis from, Millis to, int most) {
    std::vector<TimeMark> marks;
    if (to < from || most <= 0) return marks;
    Millis step = kSteps[std::size(kSteps) - 1];
    for (const Millis s : kSteps)
        if ((to - from) / s < most) {
            step = s;
            break;
        }
    Millis time = RoundDown(from, step);
    if (time < from) time = RoundDown(time + step + step / 2, step);
    while (time <= to && marks.size() < std::size_t(most)) {
        const std::tm local = LocalAt(time).fields;
        char text[40];
        const bool midnight = local.tm_hour == 0 && local.tm_min == 0 && local.tm_sec == 0;
        if (midnight)
            std::snprintf(text, sizeof text, "%02d.%02d", local.tm_mday, local.tm_mon + 1);
        else if (step < kMinute)
            std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
        else
            std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour, local.tm_min);
        marks.push_back({time, text, midnight});
        // Half a step on: past an hour the clock skipped, yet short of the round time after
        // the next when it went back.
        Millis next = RoundDown(time + step + step / 2, step);
        if (next <= time) next = RoundDown(time + 2 * step + step / 2, step);
        time = next;
    }
    return marks;
}

std::string CursorTime(Millis time) {
    const std::tm local = LocalAt(time).fields;
    char text[80];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

}  // namespace kalvio::trends
