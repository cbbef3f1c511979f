// The output tests against the simulator, with the traffic from its log.
#include "RecordingRecorder.h"
#include "UnitFixture.h"
#include "link/LinkMessages.h"
#include "service/TestDAC.h"
#include "service/TestDacDEKTA05.h"
#include "service/TestDiskOut.h"

namespace kalvio::test {
namespace {

using service::CTestDAC;
using service::CTestDacDekta05;
using service::CTestDiskOut;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace script = ui::script;
namespace discrete = kalvio::ids::discrete_output_test;
namespace percent = kalvio::ids::dac_percent_test;
namespace current = kalvio::ids::dac_current_test;

// A read of one register, with no values because a read request carries none. Register 33 appears
// as 1233 on the kTcp1200 route, which is why comparisons go through Expected().
const Seen kReadOutput{3, 33, 1, {}};

// ---- discrete outputs ----

// A press of the output test as the service record has it: its step and outcome.
using RecordedStep = std::pair<std::string, journal::Outcome>;

struct DiscreteCase : NamedCase {
    Route route;
    // What each click should send. The test joins firstPress, laterPress and exit into one
    // sequence, so a request sent at the wrong click shows up as a wrong order.
    std::vector<Seen> firstPress, laterPress, exit;
};

// Has no SetUp() of its own, so a test can choose its route and set a fault before the dialog
// runs, or not connect at all.
class DiscreteOutputsBehindIndicator : public UnitFixture {
protected:
    int Run() {
        CTestDiskOut dialog;
        dialog.link = link.get();
        dialog.consoleMode = route.mode;
        dialog.record = &recorder;
        return dialog.RunModal();
    }
    // The steps recorded, each with its outcome.
    std::vector<RecordedStep> RecordedSteps() const {
        // Uses EXPECT because gtest's ASSERT macros cannot return from a function that yields a
        // value. The size is therefore tested again before the first element is read.
        std::vector<RecordedStep> out;
        for (const auto& e : recorder.Entries()) {
            EXPECT_EQ(e.change.procedure, CTestDiskOut::kProcedure);
            EXPECT_EQ(e.change.after.size(), 1u);
            if (e.change.after.size() == 1u) out.emplace_back(e.change.after[0].value, e.outcome);
        }
        return out;
    }
    RecordingRecorder recorder;
};

class DiscreteOutputs : public DiscreteOutputsBehindIndicator, public ::testing::WithParamInterface<DiscreteCase> {
protected:
    void SetUp() override { Connect(GetParam().route); }
};

// Two presses and an exit give three records: steps "1" and "2", then the end step. The exit
// button closes the dialog with 0.
TEST_P(DiscreteOutputs, FirstPressStartsLaterPressesStepExitEnds) {
    const auto c = GetParam();
    backend.OnOpen(discrete::kTemplate,
                   {script::Click(discrete::kTest), script::Click(discrete::kTest), script::Click(discrete::kExit)});
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Traffic(), Expected(Sequence({c.firstPress, c.laterPress, c.exit})));
    EXPECT_THAT(backend.MessageTexts(), IsEmpty());
    EXPECT_THAT(RecordedSteps(), ElementsAre(RecordedStep{"1", journal::Outcome::Confirmed},
                                             RecordedStep{"2", journal::Outcome::Confirmed},
                                             RecordedStep{CTestDiskOut::kEndStep, journal::Outcome::Confirmed}));
}

// The new-unit address is a direct line: its unit takes the direct unit's values.
const std::vector<Seen> kDirectPress{Command(260)}, kDirectExit{Command(22), Command(261), Command(0)};
// On these routes only the first press sends Command(1) and Command(20); later ones send
// Command(21) alone. Two presses and the exit thus give 1, 20, 21, 21, 22, 2, 0, against 260, 260,
// 22, 261, 0 on a direct line.
const std::vector<Seen> kRoutedFirst{Command(1), Command(20), Command(21)}, kRoutedLater{Command(21)},
    kRoutedExit{Command(22), Command(2), Command(0)};

INSTANTIATE_TEST_SUITE_P(
    Routes, DiscreteOutputs,
    ::testing::Values(DiscreteCase{{"Direct"}, kDirect, kDirectPress, kDirectPress, kDirectExit},
                      DiscreteCase{{"NewUnit"}, kNewUnit, kDirectPress, kDirectPress, kDirectExit},
                      DiscreteCase{{"Serial800"}, kSerial800, kRoutedFirst, kRoutedLater, kRoutedExit},
                      DiscreteCase{{"Tcp1200"}, kTcp1200, kRoutedFirst, kRoutedLater, kRoutedExit}),
    kCaseName);

// A first press that fails part-way sends nothing after the failed command and is made
// again in full.
TEST_F(DiscreteOutputsBehindIndicator, FailedFirstPressStopsAndIsRepeatedInFull) {
    Connect(kSerial800);
    // Register 834 is the command register 34 on the route based at 800, and 20 is the value
    // refused. The press thus fails at the second of its three commands.
    ASSERT_TRUE(Fault("exception 4 on 834 20"));
    backend.OnOpen(discrete::kTemplate, {script::Click(discrete::kTest), script::Do([&](ui::Dialog&) {
                                             ASSERT_EQ(simulator->Control("fault none"), "ok");
                                         }),
                                         script::Click(discrete::kTest), script::Click(discrete::kExit)});
    EXPECT_EQ(Run(), 0);
    // After the failure the next press starts again from Command(1) instead of sending only
    // Command(21), and its record is again step "1". A failed press must not count as the first
    // one, or the unit would get Command(21) without the commands that go before it.
    EXPECT_EQ(Traffic(), Expected(Sequence({{Command(1)}, Refused(Command(20)), kRoutedFirst, kRoutedExit})));
    EXPECT_THAT(backend.MessageTexts(), ElementsAre("Нет связи с устройством"));
    EXPECT_THAT(RecordedSteps(), ElementsAre(RecordedStep{"1", journal::Outcome::Refused},
                                             RecordedStep{"1", journal::Outcome::Confirmed},
                                             RecordedStep{CTestDiskOut::kEndStep, journal::Outcome::Confirmed}));
}

// The one message comes from the press. Leaving adds no second one, although there is no link over
// which to end the test, and still returns 0.
TEST_F(DiscreteOutputsBehindIndicator, WithoutALinkSaysSoAndLeavesQuietly) {
    backend.OnOpen(discrete::kTemplate, {script::Click(discrete::kTest), script::Click(discrete::kExit)});
    CTestDiskOut dialog;
    dialog.consoleMode = link::kRoutedMode;
    EXPECT_EQ(dialog.RunModal(), 0);
    EXPECT_THAT(backend.MessageTexts(), ElementsAre(link::link_text::kNotConnected));
}

// ---- DAC in percent of scale ----

class DacPercentFailing : public UnitFixture {
protected:
    int Run() {
        CTestDAC dialog;
        dialog.link = link.get();
        dialog.record = &recorder;
        return dialog.RunModal();
    }
    // The test's states as recorded, in order.
    std::vector<RecordedStep> RecordedStates() const {
        // at(0) throws if an entry has no values, which gtest reports as a failure instead of
        // reading past the end.
        std::vector<RecordedStep> states;
        for (const auto& e : recorder.Entries()) {
            EXPECT_EQ(e.change.procedure, CTestDAC::kProcedure);
            states.push_back({e.change.after.at(0).value, e.outcome});
        }
        return states;
    }
    RecordingRecorder recorder;
    // Timer ticks until the unit has seen `reads` reads; a tick that comes while the
    // last read is still going is skipped.
    ui::Step TickUntilReads(std::size_t reads) {
        // The step runs after this function has returned, so the count is captured by value. The
        // count is checked before the tick, so no further tick is delivered once enough reads are
        // in the log.
        return script::WaitUntil([this, reads](ui::Dialog& d) {
            if (Reads() >= reads) return true;
            if (d.TimerActive(CTestDAC::kReadTimer)) d.DeliverTimer(CTestDAC::kReadTimer);
            return false;
        });
    }
    // Counts read requests in the log, not replies received, so a retried read counts again.
    // Expected() works on whole lists, hence the one-element list and the [0].
    std::size_t Reads() {
        const auto t = Traffic();
        return static_cast<std::size_t>(std::count(t.begin(), t.end(), Expected({kReadOutput})[0]));
    }
};

class DacPercent : public DacPercentFailing, public ::testing::WithParamInterface<Route> {
protected:
    void SetUp() override { Connect(GetParam()); }
};

// How many reads a run of ticks makes depends on the line (a slow reply is retried), so
// the traffic is checked by its parts: the start once, reads only, the end.
TEST_P(DacPercent, StartsOnceShowsTheOutputAndEndsOnExit) {
    // Filled by the script while the dialog is open, since the text is read through the dialog and
    // RunModal() returns only after it has closed.
    std::string shown;
    backend.OnOpen(
        percent::kTemplate,
        {script::Click(percent::kTest), TickUntilReads(1), script::Click(percent::kTest), TickUntilReads(2),
         script::Do([&](ui::Dialog& d) { shown = d.Text(percent::kPercent); }), script::Click(percent::kExit)});
    EXPECT_EQ(Run(), 0);
    const auto t = Traffic();
    // Two requests for the start, at least two reads and two for the end make 6. With fewer, the
    // slices below would overlap or run outside the list, so the test stops here.
    ASSERT_GE(t.size(), 6u);
    const std::vector<Seen> start(t.begin(), t.begin() + 2), reads(t.begin() + 2, t.end() - 2),
        end(t.end() - 2, t.end());
    // The test button was clicked twice, yet the start appears once. A second start would land
    // among the reads and fail the next check.
    EXPECT_EQ(start, Expected({Command(1), Command(30)}));
    EXPECT_EQ(reads, std::vector<Seen>(reads.size(), Expected({kReadOutput})[0]));
    EXPECT_EQ(end, Expected({Command(31), Command(2)}));
    // The unit's sweep shows in steps of 5 % of scale.
    EXPECT_EQ(std::stoi(shown) % 5, 0) << shown;
    // The second click leaves no record either: one start and one end are expected.
    EXPECT_THAT(RecordedStates(), ElementsAre(RecordedStep{CTestDAC::kStarted, journal::Outcome::Confirmed},
                                              RecordedStep{CTestDAC::kEnded, journal::Outcome::Confirmed}));
}

// Unlike the exit button, which returns 0 and sends Command(31) and Command(2), Escape returns
// kIdCancel and sends nothing after the start.
TEST_P(DacPercent, EscapeLeavesWithoutEndingTheTest) {
    backend.OnOpen(percent::kTemplate, {script::Click(percent::kTest), script::Escape()});
    EXPECT_EQ(Run(), ui::kIdCancel);
    EXPECT_EQ(Traffic(), Expected({Command(1), Command(30)}));
}

INSTANTIATE_TEST_SUITE_P(Routes, DacPercent, ::testing::Values(kNewUnit, kSerial800, kTcp1200), kCaseName);

// Command(1) gets through and Command(30) is refused. The read timer must stay off then, or ticks
// would read the output of a test that never started. The second click, with the fault cleared,
// sends both commands again.
TEST_F(DacPercentFailing, RefusedStartRunsNoTimerAndIsTriedAgain) {
    Connect(kNewUnit);
    ASSERT_TRUE(Fault("exception 4 on 34 30"));
    backend.OnOpen(percent::kTemplate, {script::Click(percent::kTest), script::Do([&](ui::Dialog& d) {
                                            EXPECT_FALSE(d.TimerActive(CTestDAC::kReadTimer));
                                            ASSERT_EQ(simulator->Control("fault none"), "ok");
                                        }),
                                        script::Click(percent::kTest), script::Do([](ui::Dialog& d) {
                                            EXPECT_TRUE(d.TimerActive(CTestDAC::kReadTimer));
                                        }),
                                        script::Click(percent::kExit)});
    EXPECT_EQ(Run(), 0);
    // No reads are expected although the timer is active after the second start: the script
    // delivers no ticks, so the traffic is exact.
    EXPECT_EQ(Traffic(),
              Sequence({{Command(1)}, Refused(Command(30)), {Command(1), Command(30), Command(31), Command(2)}}));
    EXPECT_THAT(RecordedStates(), ElementsAre(RecordedStep{CTestDAC::kStarted, journal::Outcome::Refused},
                                              RecordedStep{CTestDAC::kStarted, journal::Outcome::Confirmed},
                                              RecordedStep{CTestDAC::kEnded, journal::Outcome::Confirmed}));
    EXPECT_EQ(recorder.Entries().at(0).why, link::link_text::Refusal(4));
}

// Ticks that come while a read still waits for its slow reply read nothing more.
TEST_F(DacPercentFailing, TicksDuringASlowReadAreSkipped) {
    Connect(kTcp1200);
    // 1233 is the output register 33 on the route based at 1200, so only the reads are slowed and
    // not the commands that start and end the test.
    ASSERT_TRUE(Fault("slow 500 on 1233"));
    backend.OnOpen(percent::kTemplate,
                   {script::Click(percent::kTest), script::FireTimer(CTestDAC::kReadTimer),
                    script::FireTimer(CTestDAC::kReadTimer), script::FireTimer(CTestDAC::kReadTimer),
                    script::WaitUntil([this](ui::Dialog&) { return Reads() >= 1; }), script::Click(percent::kExit)});
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Traffic(), Expected({Command(1), Command(30), kReadOutput, Command(31), Command(2)}));
}

// ---- DAC by output current ----

class DacCurrent : public UnitFixture {
protected:
    void SetUp() override { Connect(kDirect); }
};

// One dialog takes all six inputs, so a refusal must leave it usable for the next. The limits 4
// and 20 are themselves accepted. 4294967300 is 2^32 + 4 and would pass for 4 if cut to 32 bits.
TEST_F(DacCurrent, SendsCurrentsFrom4To20AndRefusesOthers) {
    std::vector<ui::Step> steps;
    for (const char* typed : {"4", "3", "21", "abc", "20", "4294967300"}) {
        steps.push_back(script::Type(current::kCurrentField, typed));
        steps.push_back(script::Click(current::kTest));
    }
    steps.push_back(script::Click(ui::kIdCancel));
    backend.OnOpen(current::kTemplate, steps);
    RecordingRecorder recorder;
    CTestDacDekta05 dialog;
    dialog.link = link.get();
    dialog.record = &recorder;
    EXPECT_EQ(dialog.RunModal(), ui::kIdCancel);
    const auto entries = recorder.Entries();
    // Only the accepted 4 and 20 are recorded, in the order typed; refused inputs leave no entry.
    // The count is asserted first because the loop picks the expected text by index.
    ASSERT_EQ(entries.size(), 2u);
    for (std::size_t i = 0; i < entries.size(); ++i)
        ExpectRecorded(entries[i], {CTestDacDekta05::kProcedure, {}, {{CTestDacDekta05::kCurrentName, i ? "20" : "4"}}},
                       journal::Outcome::Confirmed);
    // The current goes to register 39 as typed, with no scaling: 20 mA is written as 20. Each
    // accepted value is a complete sequence from Command(1) to Command(0), so the two do not share
    // a start.
    const auto stored = [](std::uint16_t mA) {
        return std::vector<Seen>{Command(1), {16, 39, 1, {mA}}, Command(3), Command(0)};
    };
    EXPECT_EQ(Traffic(), Expected(Sequence({stored(4), stored(20)})));
    // One message for each of 3, 21, "abc" and 4294967300.
    EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>(4, CTestDacDekta05::kOutOfRange));
}

// 12 is within the range, so it is the unset link, not the value, that stops the sending. Unlike
// the discrete output test, this dialog shows no message in that case.
TEST_F(DacCurrent, WithoutALinkSendsNothing) {
    backend.OnOpen(current::kTemplate,
                   {script::Type(current::kCurrentField, "12"), script::Click(current::kTest), script::Escape()});
    EXPECT_EQ(CTestDacDekta05().RunModal(), ui::kIdCancel);
    EXPECT_THAT(backend.MessageTexts(), IsEmpty());
    EXPECT_THAT(Traffic(), IsEmpty());
}

}  // namespace
}  // namespace kalvio::test
