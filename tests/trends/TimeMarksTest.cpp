// The time axis in the PC's local time: round local times across days and across the
// clock's changes of offset.
#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "NamedCase.h"
#include "trends/TimeMarks.h"

namespace kalvio::test {
namespace {

using namespace std::chrono;

// Hours may be negative to reach back before the day: Utc(kFallBack, -6h, 50min) is 18:50 UTC on
// 24 October, 21:50 local time.
trends::Millis Utc(sys_days day, hours hour, minutes minute = {}) {
    return duration_cast<milliseconds>((day + hour + minute).time_since_epoch()).count();
}

// Summer time from the last Sunday of March, 03:00, to the last Sunday of October, 04:00.
class TimeAxis : public ::testing::Test {
protected:
    // In a POSIX zone string the sign counts westwards, so EET-2 is UTC+2, and EEST without an
    // offset is one hour ahead of it, UTC+3.
    TimeAxis() {
        ::setenv("TZ", "EET-2EEST,M3.5.0/3,M10.5.0/4", 1);
        ::tzset();
    }
    static std::vector<std::string> Labels(trends::Millis from, trends::Millis to, int most) {
        std::vector<std::string> labels;
        for (const auto& mark : trends::TimeMarks(from, to, most)) labels.push_back(mark.label);
        return labels;
    }
};

struct MarksCase : NamedCase {
    trends::Millis from;
    trends::Millis to;
    int most;
    std::vector<std::string> labels;
};

// Both changes fall at 01:00 UTC: in October 04:00 summer time becomes 03:00, in March 03:00
// winter time becomes 04:00.
const sys_days kFallBack = 2026y / 10 / 25, kSpringOn = 2026y / 3 / 29;

class Marks : public TimeAxis, public ::testing::WithParamInterface<MarksCase> {};

TEST_P(Marks, StandOnRoundLocalTimes) {
    EXPECT_THAT(Labels(GetParam().from, GetParam().to, GetParam().most),
                ::testing::ElementsAreArray(GetParam().labels));
}

// Marks on either end of the period count, and a mark at local midnight shows the date instead of
// the hour. In the clock-back case 00:00 and 01:00 UTC are both 03:00 local, then 02:00 and 03:00
// UTC give 04:00 and 05:00. In the clock-on case 00:00 UTC is 02:00 and 01:00 UTC is already
// 04:00.
const MarksCase kMarks[] = {
    {{"HoursAcrossMidnight"},
     Utc(kFallBack, -6h, 50min),
     Utc(kFallBack, -2h, 30min),
     4,
     {"22:00", "23:00", "25.10", "01:00"}},
    {{"ClockBackMarksAnHourTwice"}, Utc(kFallBack, 0h), Utc(kFallBack, 3h), 4, {"03:00", "03:00", "04:00", "05:00"}},
    {{"ClockOnSkipsAnHour"}, Utc(kSpringOn, -1h), Utc(kSpringOn, 2h), 4, {"01:00", "02:00", "04:00", "05:00"}},
    {{"DaysAtLocalMidnights"},
     Utc(kFallBack, -72h),
     Utc(kFallBack, 48h),
     6,
     {"23.10", "24.10", "25.10", "26.10", "27.10"}},
    {{"SecondsUnderAMinuteAStep"},
     Utc(kFallBack, 10h),
     Utc(kFallBack, 10h) + 20000,
     3,
     {"12:00:00", "12:00:10", "12:00:20"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Marks, ::testing::ValuesIn(kMarks), kCaseName);

TEST_F(TimeAxis, NeverMoreMarksThanAsked) {
    // The periods start at the very moment the clock goes back and last 59 seconds, an hour and 31
    // days, so steps of very different size are held to the limit.
    for (const int most : {1, 2, 5, 12, 40})
        for (const trends::Millis span :
             {trends::Millis(59000), trends::Millis(3600000), trends::Millis(86400000) * 31})
            EXPECT_LE(trends::TimeMarks(Utc(kFallBack, 1h), Utc(kFallBack, 1h) + span, most).size(), std::size_t(most))
                << most << " marks over " << span << " ms";
}

TEST_F(TimeAxis, CursorShowsTheLocalDateAndTime) {
    // These two instants are an hour apart, on either side of the change, and read the same.
    EXPECT_EQ(trends::CursorTime(Utc(kFallBack, 0h, 30min)), "25.10.2026 03:30:00");
    EXPECT_EQ(trends::CursorTime(Utc(kFallBack, 1h, 30min)), "25.10.2026 03:30:00");
    // Milliseconds are cut, not rounded: 2999 ms past 00:01:00 shows as second 02. The local date
    // is already in the next year.
    EXPECT_EQ(trends::CursorTime(Utc(2026y / 12 / 31, 22h, 1min) + 2999), "01.01.2027 00:01:02");
}

}  // namespace
}  // namespace kalvio::test
