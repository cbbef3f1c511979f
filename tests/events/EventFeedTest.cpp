#include <gmock/gmock.h>

#include "ReadingsFolder.h"
#include "TempFolder.h"
#include "csv/CsvText.h"
#include "console/EventFeed.h"
#include "events/EventText.h"
#include "journal/Recorder.h"
#include "link/UnitModes.h"

namespace kalvio::console {
namespace {

using events::EventKind;

// The indicator console's cells: each unit is watched apart, under its ID behind the
// indicator unit, and the indicator unit's own link is one unit more.
TEST(EventFeed, TellsEachCellOfAnIndicatorCycleApartAndTheConsolesOwnLink) {
    test::TempFolder folder{"feed"};
    const events::EventLog log(folder.Path());
    ConsoleSession session(link::kIndicatorMode);
    EventFeed feed(session, log);
    model::LiveRecord quiet, alarm, lost;
    quiet.threshold1 = alarm.threshold1 = 10;
    quiet.threshold2 = alarm.threshold2 = 20;
    alarm.concentration = 1500;
    lost.linkLost = 1;
    feed.Started();
    feed.Polled({{0, 5, quiet}, {1, 7, alarm}, {2, 9, lost}});
    feed.Polled({{0, 5, quiet}, {1, 7, alarm}, {2, 9, lost}});  // nothing new
    feed.Failed();
    feed.Polled({{0, 5, quiet}, {1, 7, quiet}, {2, 9, quiet}});
    feed.Stopped();
    std::vector<std::string> seen;
    for (const auto& e : log.Read()) seen.push_back(e.event.unit + ": " + events::event_text::KindText(e.event.kind));
    const std::string indicator = session.Where().unit;
    const auto HasID = [](int id) { return journal::UnitName("0", true, id); };
    EXPECT_THAT(seen, ::testing::ElementsAre(indicator + ": Опрос начат", HasID(7) + ": Превышен порог 1",
                                             HasID(9) + ": Нет связи", indicator + ": Нет связи",
                                             indicator + ": Связь восстановлена", HasID(7) + ": Ниже порога 1",
                                             HasID(9) + ": Связь восстановлена", indicator + ": Опрос остановлен"));
}

TEST(EventFeed, SaysHowManyAlarmsWaitAsItLogsOneAndWhenAskedAfterAnAcknowledgement) {
    test::TempFolder folder{"feed"};
    const events::EventLog log(folder.Path());
    ConsoleSession session(link::kDirectMode);
    EventFeed feed(session, log);
    std::vector<std::size_t> heard;
    feed.SetAwaitingHandler([&](std::size_t n) { heard.push_back(n); });
    model::PollSnapshot poll;
    poll.threshold1 = 10;
    poll.threshold2 = 20;
    feed.Started();  // no alarm: nothing heard
    poll.concentration = 15;
    feed.Polled(poll);
    feed.Failed();
    poll.concentration = 3;
    feed.Polled(poll);  // back and cleared: no new alarm
    EXPECT_EQ(heard, (std::vector<std::size_t>{1, 2}));
    std::vector<events::Event> alarms;
    for (const auto& e : log.Read())
        if (events::IsAlarm(e.event.kind)) alarms.push_back(e.event);
    ASSERT_EQ(log.Acknowledge(alarms, "Иванов", "2026-12-20T08:00:00.000+03:00"), 0);
    feed.Recount();
    EXPECT_EQ(heard.back(), 0u);
}

// Events are stamped by the same clock as the readings rows, so the two agree on what
// happened when (and a clock moved across midnight moves both).
TEST(EventFeed, StampsEventsByTheWallClockTheReadingsUse) {
    test::TempFolder folder{"feed"};
    const events::EventLog log(folder.Path());
    test::SetClock clock;
    const auto at = std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 30);
    clock.Set(at);
    ConsoleSession session(link::kDirectMode);
    EventFeed feed(session, log);
    feed.Started();
    const auto logged = log.Read();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].event.time, csv::text::TimeStamp(at));
}

}  // namespace
}  // namespace kalvio::console
