/*
 * Checks how a log of events is narrowed to a scope, which of its events await acknowledgement, in
 * what order its units are offered and how chosen rows become CSV. One constant log feeds the
 * first three checks, while the export check builds its own row. A scope selects positions in the
 * log rather than events, and the export takes such positions too, so the order chosen is the
 * order written.
 */
#include <gmock/gmock.h>

#include "events/EventScope.h"

namespace kalvio::events {
namespace {

using ::testing::ElementsAre;

LoggedEvent Logged(const char* time, const char* unit, EventKind kind, const char* ackedAt = "") {
    // An empty ackedAt leaves the acknowledging name empty too, so a row is either fully
    // acknowledged or not at all.
    return {{time, unit, kind, 0, "12.5"}, ackedAt, *ackedAt ? "Иванов" : ""};
}

// Written as consoles log them: two processes' lines interleave, so times are not
// always in the order of the file.
const std::vector<LoggedEvent> kLog = {
    Logged("2026-11-30T23:59:00.000+03:00", "адрес 1", EventKind::Threshold1Exceeded),
    Logged("2026-12-01T03:00:00.000+03:00", "адрес 2", EventKind::LinkLost, "2026-12-01T08:00:00.000+03:00"),
    Logged("2026-12-01T02:00:00.000+03:00", "адрес 1", EventKind::Threshold1Cleared),
    Logged("2026-12-01T03:00:00.000+03:00", "адрес 2", EventKind::LinkBack),
    Logged("2026-12-02T00:00:00.000+03:00", "адрес 1", EventKind::PollingStopped),
};

struct ScopeCase {
    const char* name;
    EventScope scope;
    // Positions in kLog, in the order they should be listed.
    std::vector<std::size_t> chosen;
};

class EventScopes : public ::testing::TestWithParam<ScopeCase> {};

TEST_P(EventScopes, ListNewestFirstAndTheLaterLoggedOfEqualTimesFirst) {
    // Rows 1 and 3 share 03:00 on 1 December, and row 3 was logged later, so it comes first; row
    // 2, at 02:00, follows both although it stands between them in the log.
    EXPECT_EQ(Chosen(kLog, GetParam().scope), GetParam().chosen);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Filters, EventScopes, ::testing::Values(
    ScopeCase{"Everything", {}, {4, 3, 1, 2, 0}},
    ScopeCase{"OneUnit", {"адрес 1", {}, "", ""}, {4, 2, 0}},
    ScopeCase{"OneKind", {"", EventKind::LinkLost, "", ""}, {1}},
    ScopeCase{"ADayBothEndsKept", {"", {}, "2026-12-01", "2026-12-01"}, {3, 1, 2}},
    ScopeCase{"FromADayOn", {"", {}, "2026-12-02", ""}, {4}},
    ScopeCase{"UpToADay", {"", {}, "", "2026-11-30"}, {0}},
    ScopeCase{"NothingMatches", {"адрес 9", {}, "", ""}, {}}),
    [](const auto& info) { return info.param.name; });
// clang-format on

TEST(EventScope, OnlyAlarmsNotYetAcknowledgedAwaitAnEngineer) {
    // The threshold of unit 1 is an alarm; the lost link was acknowledged; the rest are no alarms.
    EXPECT_EQ(AwaitingAcknowledgement(kLog), 1u);
    EXPECT_TRUE(AwaitsAcknowledgement(kLog[0]));
    EXPECT_FALSE(AwaitsAcknowledgement(kLog[1]));
    EXPECT_FALSE(AwaitsAcknowledgement(kLog[3]));
}

TEST(EventScope, UnitsAreOfferedMostRecentlyHeardFirst) {
    // Unit 1 was last heard on 2 December and unit 2 on 1 December, so each unit appears once,
    // placed by its latest event.
    EXPECT_THAT(UnitsNewestFirst(kLog), ElementsAre("адрес 1", "адрес 2"));
}

TEST(EventScope, TheExportHoldsWhatIsShownWithItsAcknowledgementQuotedWhereNeeded) {
    std::vector<LoggedEvent> log = {Logged("2026-12-01T03:00:00.000+03:00", "ИБ \"Север\", ID 7", EventKind::LinkLost,
                                           "2026-12-01T08:00:00.000+03:00")};
    // The unit's name holds both a comma and quotes, so it is wrapped in quotes and its own quotes
    // are doubled; the plain fields stay bare.
    EXPECT_EQ(ExportCsv(log, {0}),
              "\xEF\xBB\xBFВремя,Прибор,Событие,Значение,Квитировано,Квитировал\n"
              "2026-12-01T03:00:00.000+03:00,\"ИБ \"\"Север\"\", ID 7\",Нет связи,12.5,"
              "2026-12-01T08:00:00.000+03:00,Иванов\n");
}

}  // namespace
}  // namespace kalvio::events
