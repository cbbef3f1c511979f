// The alarm thresholds dialog against the simulator, with the traffic from its log.
#include "RecordingRecorder.h"
#include "UnitFixture.h"
#include "link/LinkMessages.h"
#include "service/InstalLevel.h"

namespace kalvio::test {
namespace {

using service::CInstalLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace script = ui::script;
namespace ids = kalvio::ids::thresholds;

// The change the dialog reports for thresholds `t1` and `t2`.
journal::Change ThresholdsChange(const char* t1, const char* t2) {
    return {CInstalLevel::kProcedure, {}, {{CInstalLevel::kThreshold1Name, t1}, {CInstalLevel::kThreshold2Name, t2}}};
}

// Ends with the click on Apply. A test that expects the dialog to stay open has to append a step
// that closes it, or RunModal would have no way to end.
std::vector<ui::Step> Typed(const char* t1, const char* t2) {
    return {script::Type(ids::kThreshold1Field, t1), script::Type(ids::kThreshold2Field, t2),
            script::Click(ids::kApply)};
}

// Runs each test once per route, so the same expectations have to hold on a direct line, for a new
// unit and through an indicator over serial and TCP.
class ThresholdsOn : public UnitFixture, public ::testing::WithParamInterface<Route> {
protected:
    void SetUp() override { Connect(GetParam()); }
};

TEST_P(ThresholdsOn, WritesBothInOneStoredBlockBetweenItsOwnCommands) {
    // Equal thresholds are accepted; only a first threshold above the second is out of order.
    backend.OnOpen(ids::kTemplate, Typed("25", "25"));
    RecordingRecorder recorder;
    CInstalLevel dialog;
    dialog.link = link.get();
    dialog.record = &recorder;
    EXPECT_EQ(dialog.RunModal(), 0);
    // Six writes, given with relative registers. Expected adds the route's base, so register 34
    // becomes 834 on the route with base 800. On a link in direct mode it also puts a read of
    // register 25 and a write of 32 before each write, making 18 requests.
    EXPECT_EQ(Traffic(), Expected({Command(1), Command(1), {16, 0, 2, {25, 25}}, Command(3), Command(0), Command(0)}));
    EXPECT_EQ(UnitRegister(0), 25);
    EXPECT_EQ(UnitRegister(1), 25);
    EXPECT_THAT(backend.MessageTexts(), IsEmpty());
    ExpectRecordedOnce(recorder, ThresholdsChange("25", "25"), journal::Outcome::Confirmed, "");
}

INSTANTIATE_TEST_SUITE_P(Routes, ThresholdsOn, ::testing::ValuesIn(kAllRoutes), kCaseName);

struct InputCase : NamedCase {
    const char* t1;
    const char* t2;
    const char* message;
};

// SetUp connects directly and never asks for the parameter, which lets the TEST_F cases below use
// this fixture too. A call to GetParam in SetUp would break them.
class ThresholdsRefused : public UnitFixture, public ::testing::WithParamInterface<InputCase> {
protected:
    void SetUp() override { Connect(kDirect); }
};

// Refused input keeps the dialog open with the text in place and sends nothing.
TEST_P(ThresholdsRefused, SaysWhyAndSendsNothing) {
    const auto c = GetParam();
    auto steps = Typed(c.t1, c.t2);
    // Runs after the click on Apply, while RunModal is still going, so capturing the local `c` by
    // reference is sound.
    steps.push_back(script::Do([&](ui::Dialog& d) {
        EXPECT_EQ(d.Text(ids::kThreshold1Field), c.t1);
        EXPECT_FALSE(d.Ended());
    }));
    steps.push_back(script::Click(ids::kCancelButton));
    backend.OnOpen(ids::kTemplate, steps);
    CInstalLevel dialog;
    dialog.link = link.get();
    EXPECT_EQ(dialog.RunModal(), ui::kIdCancel);
    EXPECT_THAT(backend.MessageTexts(), ElementsAre(c.message));
    // Connect clears the log as its last act, so even a single opening command from the dialog
    // would show up here.
    EXPECT_THAT(Traffic(), IsEmpty());
}

// Text that is empty or does not start as a number gets the same message as 0. The last two values
// would look valid if narrowed before the check: 65546 - 65536 is 10 and 4294967316 - 4294967296
// is 20, both above the first threshold of 5.
INSTANTIATE_TEST_SUITE_P(Inputs, ThresholdsRefused,
                         ::testing::Values(InputCase{{"Zero"}, "0", "20", CInstalLevel::kZero},
                                           InputCase{{"Empty"}, "20", "", CInstalLevel::kZero},
                                           InputCase{{"Letters"}, "x5", "20", CInstalLevel::kZero},
                                           InputCase{{"FirstAboveSecond"}, "30", "20", CInstalLevel::kBadThresholds},
                                           InputCase{{"Negative"}, "-5", "20", CInstalLevel::kBadThresholds},
                                           InputCase{{"Beyond16Bits"}, "20", "65536", CInstalLevel::kBadThresholds},
                                           InputCase{{"WrapsTo10In16Bits"}, "5", "65546", CInstalLevel::kBadThresholds},
                                           InputCase{
                                               {"WrapsTo20In32Bits"}, "5", "4294967316", CInstalLevel::kBadThresholds}),
                         kCaseName);

TEST_F(ThresholdsRefused, LargestWordIsSent) {
    // 65535 is the largest value a 16-bit register holds; the case table above covers 65536, one
    // more, which is refused.
    backend.OnOpen(ids::kTemplate, Typed("1", "65535"));
    CInstalLevel dialog;
    dialog.link = link.get();
    EXPECT_EQ(dialog.RunModal(), 0);
    EXPECT_EQ(UnitRegister(1), 65535);
}

TEST_F(ThresholdsRefused, WithoutALinkSaysSoAndCloses) {
    backend.OnOpen(ids::kTemplate, Typed("10", "20"));
    // No link is set on this dialog. It ends with 0, the result of a completed run, not with
    // kIdCancel.
    EXPECT_EQ(CInstalLevel().RunModal(), 0);
    EXPECT_THAT(backend.MessageTexts(), ElementsAre(CInstalLevel::kNotConnectedThresholds));
}

TEST_F(ThresholdsRefused, EscapeSendsNothing) {
    backend.OnOpen(ids::kTemplate, {script::Type(ids::kThreshold1Field, "10"), script::Escape()});
    CInstalLevel dialog;
    dialog.link = link.get();
    EXPECT_EQ(dialog.RunModal(), ui::kIdCancel);
    EXPECT_THAT(Traffic(), IsEmpty());
}

// The traffic is written with relative registers and passes through Expected, which adds the
// direct line's extra requests before each repeated attempt as well.
struct FailureCase : NamedCase {
    const char* fault;
    std::vector<Seen> traffic;
    std::vector<std::string> messages;
    int result;       // -1: the dialog stays open
    std::string why;  // in the service record
};

class ThresholdsFailing : public UnitFixture, public ::testing::WithParamInterface<FailureCase> {
protected:
    void SetUp() override { Connect(kNewUnit); }
};

TEST_P(ThresholdsFailing, StopsAtTheFailedStep) {
    const auto c = GetParam();
    // Set after Connect, so the fault can only meet the dialog's own requests. Each fault in the
    // table names a register, which leaves the copies into register 32 unaffected.
    ASSERT_TRUE(Fault(c.fault));
    auto steps = Typed("10", "20");
    // Without this step a dialog that stays open would never leave RunModal; its result is then
    // kIdCancel.
    if (c.result < 0) steps.push_back(script::Click(ids::kCancelButton));
    backend.OnOpen(ids::kTemplate, steps);
    RecordingRecorder recorder;
    // The entry goes in as the exchange ends, before a box waits for the user.
    std::size_t shownWhenRecorded = 0;
    // Counts the message boxes already shown at the moment of recording. The check for 0 at the
    // end, together with ExpectRecordedOnce, shows that the entry was made before the first box.
    recorder.onRecord = [&] { shownWhenRecorded = backend.MessageTexts().size(); };
    CInstalLevel dialog;
    dialog.link = link.get();
    dialog.record = &recorder;
    EXPECT_EQ(dialog.RunModal(), c.result < 0 ? ui::kIdCancel : c.result);
    EXPECT_EQ(Traffic(), Expected(c.traffic));
    EXPECT_EQ(backend.MessageTexts(), c.messages);
    ExpectRecordedOnce(recorder, ThresholdsChange("10", "20"), journal::Outcome::Refused, c.why);
    EXPECT_EQ(shownWhenRecorded, 0u);
}

// When the first command is refused, its repeated attempts are the whole traffic and the dialog
// stays open. When the block or the store command is refused, the dialog still sends command 2 or
// 258 and then 0, and closes with 0.
INSTANTIATE_TEST_SUITE_P(
    Faults, ThresholdsFailing,
    ::testing::Values(
        FailureCase{{"NoAnswerToTheFirstCommand"},
                    "exception 4 on 34 1",
                    Refused(Command(1)),
                    {"Нет связи с устройством", CInstalLevel::kNoAnswer},
                    -1,
                    // The unit answered: the record says how, not that it was silent.
                    link::link_text::Refusal(4)},
        FailureCase{{"BlockRefused"},
                    "exception 4 on 0",
                    Sequence({{Command(1), Command(1)}, Refused({16, 0, 2, {10, 20}}), {Command(2), Command(0)}}),
                    {"Нет связи с устройством", "Данные не записаны"},
                    0,
                    link::link_text::Refusal(4)},
        FailureCase{
            {"StoreRefused"},
            "exception 4 on 34 3",
            Sequence({{Command(1), Command(1), {16, 0, 2, {10, 20}}}, Refused(Command(3)), {Command(258), Command(0)}}),
            {"Нет связи с устройством", "Данные не записаны в ПЗУ"},
            0,
            link::link_text::Refusal(4)}),
    kCaseName);

}  // namespace
}  // namespace kalvio::test
