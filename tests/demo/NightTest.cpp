// The demo's night: the readings files and the events the sensor console would have left,
// read back as the windows "Тренды" and "События" read them.
#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>

#include "Night.h"
#include "ReadingsFolder.h"
#include "events/EventLog.h"
#include "trends/TrendRead.h"

namespace kalvio::test {
namespace {

using events::EventKind;
using ::testing::ElementsAre;

class DemoNight : public ReadingsFolderTest {};

TEST_F(DemoNight, CrossesBothThresholdsLosesTheLinkInTheMiddleAndSpansTwoDays) {
    const auto end = MoscowTime(2026, 12, 16, 8, 0, 0);
    const events::EventLog log(folder / "events");
    ASSERT_EQ(demo::WriteNight(folder / "readings", log, end), 0);
    // 12 hours at a reading every 10 s, less the lost half hour; the files of both days.
    const auto first = Lines(folder / "readings" / "kalvio-sensor-2026-12-15.csv");
    const auto second = Lines(folder / "readings" / "kalvio-sensor-2026-12-16.csv");
    EXPECT_EQ(first.size() - 1 + second.size() - 1, 12u * 360 - 180);
    std::vector<EventKind> kinds;
    for (const auto& logged : log.Read()) kinds.push_back(logged.event.kind);
    ASSERT_GE(kinds.size(), 4u);
    EXPECT_EQ(kinds.front(), EventKind::PollingStarted);
    EXPECT_EQ(kinds.back(), EventKind::PollingStopped);
    const auto count = [&](EventKind kind) { return std::count(kinds.begin(), kinds.end(), kind); };
    EXPECT_EQ(count(EventKind::LinkLost), 1);
    EXPECT_EQ(count(EventKind::LinkBack), 1);
    // Four swings of three hours, one cut by the lost link: each threshold passed both ways.
    for (const EventKind kind : {EventKind::Threshold1Exceeded, EventKind::Threshold1Cleared,
                                 EventKind::Threshold2Exceeded, EventKind::Threshold2Cleared})
        EXPECT_GE(count(kind), 3) << static_cast<int>(kind);
    const auto lost = std::find(kinds.begin(), kinds.end(), EventKind::LinkLost) - kinds.begin();
    EXPECT_GT(lost, 4);
    EXPECT_LT(lost, static_cast<long>(kinds.size()) - 4);
    // What "Тренды" draws of the whole night: one unit, every reading.
    const std::atomic<bool> run{true};
    const auto millis = [](auto time) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    };
    const auto view = trends::Read({folder / "readings", millis(end - std::chrono::hours(12)), millis(end), 400, {}},
                                   nullptr, run, {});
    ASSERT_TRUE(view);
    EXPECT_THAT(view->files.Units(), ElementsAre(trends::UnitKey{"kalvio-sensor", 0, 0}));
}

}  // namespace
}  // namespace kalvio::test
