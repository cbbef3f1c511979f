// "Проверка газом" on the scripted backend, fed by polls as a console hands them over,
// on a clock the script turns: the verdicts recorded, the purge waited for, and what it
// refuses to start with.
#include <gmock/gmock.h>

#include "NamedCase.h"
#include "RecordingRecorder.h"
#include "ScriptedFixture.h"
#include "journal/BumpEntry.h"
#include "resources/ids/BumpTestIds.h"
#include "service/BumpTest.h"

namespace kalvio::test {
namespace {

namespace script = ui::script;
namespace id = ids::bump_test;
using service::CBumpTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Poll {
    double at;  // seconds after the start
    float concentration;
};

class BumpTestDialog : public ScriptedTest {
protected:
    // The unit's thresholds: 20 and 40 % НКПР.
    static model::PollSnapshot Snapshot(float concentration) {
        model::PollSnapshot s;
        s.threshold1 = 20;
        s.threshold2 = 40;
        s.concentration = concentration;
        return s;
    }
    // A poll handed over at `at`, then the dialog's tick.
    std::vector<ui::Step> Polled(const std::vector<Poll>& polls) {
        std::vector<ui::Step> steps;
        for (const Poll& p : polls) {
            steps.push_back(script::Do([this, p](ui::Dialog&) {
                now = p.at;
                feed.Publish(Snapshot(p.concentration));
            }));
            steps.push_back(script::FireTimer(CBumpTest::kTickTimer));
        }
        return steps;
    }
    // Gas typed and the start clicked, at 0 s, after one poll of clean air.
    std::vector<ui::Step> Started(const char* gas) {
        std::vector<ui::Step> steps = Polled({{0, 0}});
        steps.push_back(script::Type(id::kGas, gas));
        steps.push_back(script::Click(id::kStart));
        return steps;
    }
    int Run(std::vector<ui::Step> steps) {
        backend.OnOpen(id::kTemplate, std::move(steps));
        CBumpTest dialog(feed);
        dialog.record = &recorder;
        dialog.limits = {10, 10};
        dialog.clock = [this] { return now; };
        return dialog.RunModal();
    }
    static std::string ValueOf(const RecordingRecorder::Recorded& r, const char* name) {
        for (const auto& v : r.change.after)
            if (v.name == name) return v.value;
        return "none";
    }

    model::SnapshotFeed feed;
    RecordingRecorder recorder;
    double now = 0;
};

struct VerdictCase : NamedCase {
    const char* gas;
    std::vector<Poll> polls;  // the last one below threshold 1 ends the purge
    journal::Outcome outcome;
    const char* why;
    const char* verdict;  // shown during the purge
    const char* message;  // said as the window closes
    const char* peak;
    const char* threshold2At;
};

class BumpTestVerdicts : public BumpTestDialog, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(BumpTestVerdicts, RecordsTheVerdictOnceAndClosesAfterThePurge) {
    const VerdictCase& c = GetParam();
    std::vector<ui::Step> steps = Started(c.gas);
    for (auto& step : Polled(c.polls)) steps.push_back(std::move(step));
    std::string verdict;
    // The purge has started: the verdict is shown and recorded while the gas is still on.
    steps.insert(steps.end() - 2, script::Do([&](ui::Dialog& d) {
                     verdict = d.Text(id::kVerdict);
                     EXPECT_EQ(d.Text(id::kStage), CBumpTest::kPurge);
                     EXPECT_EQ(recorder.Entries().size(), 1u);
                     EXPECT_FALSE(d.Ended());
                 }));
    EXPECT_EQ(Run(std::move(steps)), ui::kIdOk);
    EXPECT_EQ(verdict, c.verdict);
    const auto entries = recorder.Entries();
    ASSERT_EQ(entries.size(), 1u);
    const auto& r = entries[0];
    EXPECT_EQ(r.change.procedure, journal::bump_entry::kProcedure);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.why, c.why);
    EXPECT_EQ(ValueOf(r, journal::bump_entry::kAppliedName), c.gas);
    EXPECT_EQ(ValueOf(r, journal::bump_entry::kPeakName), c.peak);
    EXPECT_EQ(ValueOf(r, journal::bump_entry::kThreshold2Name), c.threshold2At);
    EXPECT_THAT(backend.MessageTexts(), ElementsAre(c.message));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, BumpTestVerdicts, ::testing::Values(
    VerdictCase{{"Passes"}, "50", {{1, 30}, {2, 48}, {3, 50}, {4, 51}, {6, 50}, {8, 10}},
                journal::Outcome::Confirmed, "", "Годен", "Проверка газом пройдена", "51.00", "2.0"},
    // Threshold 2 trips only after the limit of 10 s.
    VerdictCase{{"TooSlow"}, "50", {{3, 15}, {6, 30}, {9, 38}, {12, 50}, {14, 5}},
                journal::Outcome::Refused, "Порог 2 не сработал в отведённое время",
                "Не годен: Порог 2 не сработал в отведённое время",
                "Проверка газом не пройдена: Порог 2 не сработал в отведённое время", "38.00", "не сработал"},
    // Settles at 25 against 30 ± 3.
    VerdictCase{{"OffTolerance"}, "30", {{2, 25}, {4, 25}, {6, 25}, {8, 25}, {11, 25}, {12, 0}},
                journal::Outcome::Refused, "Показания не установились в пределах допуска",
                "Не годен: Показания не установились в пределах допуска",
                "Проверка газом не пройдена: Показания не установились в пределах допуска", "25.00", "не требуется"}),
    kCaseName);
// clang-format on

TEST_F(BumpTestDialog, CountsDownAndShowsWhenEachThresholdTripped) {
    std::vector<ui::Step> steps = Started("50");
    for (auto& step : Polled({{1.5, 30}})) steps.push_back(std::move(step));
    steps.push_back(script::Do([](ui::Dialog& d) {
        EXPECT_EQ(d.Text(id::kReading), "30.");
        EXPECT_EQ(d.Text(id::kThreshold1At), "1.5");
        EXPECT_EQ(d.Text(id::kThreshold2At), "—");
        EXPECT_EQ(d.Text(id::kRemaining), "9");
        EXPECT_EQ(d.Text(id::kStage), CBumpTest::kExposure);
        EXPECT_FALSE(d.IsEnabled(id::kGas));
        EXPECT_FALSE(d.IsEnabled(id::kStart));
    }));
    steps.push_back(script::Click(ui::kIdCancel));
    EXPECT_EQ(Run(std::move(steps)), ui::kIdCancel);
    // Closed before the verdict: no test was made, nothing is recorded.
    EXPECT_THAT(recorder.Entries(), IsEmpty());
}

// No readings at all, the unit silent: the limit still runs out on the tick.
TEST_F(BumpTestDialog, AUnitThatStopsAnsweringFailsAtTheLimit) {
    std::vector<ui::Step> steps = Started("50");
    steps.push_back(script::Do([this](ui::Dialog&) { now = 10.5; }));
    steps.push_back(script::FireTimer(CBumpTest::kTickTimer));
    steps.push_back(script::Do([](ui::Dialog& d) { EXPECT_EQ(d.Text(id::kRemaining), "0"); }));
    steps.push_back(script::Click(ui::kIdCancel));
    Run(std::move(steps));
    ASSERT_EQ(recorder.Entries().size(), 1u);
    EXPECT_EQ(recorder.Entries()[0].why, "Нет показаний прибора");
}

struct RefusalCase : NamedCase {
    bool polled;
    const char* gas;
    const char* message;
};

class BumpTestRefusals : public BumpTestDialog, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(BumpTestRefusals, SaysWhyAndDoesNotStart) {
    const RefusalCase& c = GetParam();
    std::vector<ui::Step> steps;
    if (c.polled) steps = Polled({{0, 0}});
    steps.push_back(script::Type(id::kGas, c.gas));
    steps.push_back(script::Click(id::kStart));
    steps.push_back(script::Do([&](ui::Dialog& d) {
        EXPECT_TRUE(d.IsEnabled(id::kStart));
        EXPECT_EQ(d.Text(id::kGas), c.gas);
    }));
    steps.push_back(script::Click(ui::kIdCancel));
    Run(std::move(steps));
    EXPECT_THAT(backend.MessageTexts(), ElementsAre(c.message));
    EXPECT_THAT(recorder.Entries(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Inputs, BumpTestRefusals,
                         ::testing::Values(RefusalCase{{"Empty"}, true, "", CBumpTest::kBadGas},
                                           RefusalCase{{"Letters"}, true, "газ", CBumpTest::kBadGas},
                                           RefusalCase{{"AboveTheScale"}, true, "101", CBumpTest::kBadGas},
                                           RefusalCase{{"BelowThreshold1"}, true, "19", CBumpTest::kBelowThreshold1},
                                           RefusalCase{{"NoPollYet"}, false, "50", CBumpTest::kNoReadingYet}),
                         kCaseName);

}  // namespace
}  // namespace kalvio::test
