// The DAC calibration against the simulator, with the traffic from its log.
#include "RecordingRecorder.h"
#include "UnitFixture.h"
#include "link/LinkMessages.h"
#include "service/CalibDAC.h"

namespace kalvio::test {
namespace {

using service::CCalibDAC;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace script = ui::script;
namespace ids = kalvio::ids::dac_calibration;

// Types a code and presses kTry. AcceptCode() below presses kApply instead, which in these tests
// sends nothing for the 4 mA code and stores the pair for the 20 mA one.
std::vector<ui::Step> TryCode(const char* code) {
    return {script::Type(ids::kCodeField, code), script::Click(ids::kTry)};
}
std::vector<ui::Step> AcceptCode(const char* code) {
    return {script::Type(ids::kCodeField, code), script::Click(ids::kApply)};
}
// Joins step lists into one script. The elements of an initializer_list are const, so the steps
// are copied rather than moved.
std::vector<ui::Step> Steps(std::initializer_list<std::vector<ui::Step>> parts) {
    std::vector<ui::Step> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}
// A trial code is one value written with function 16 to register 28. The tests that run on several
// routes pass it through Expected() before comparing it with the log.
Seen DacCode(std::uint16_t code) { return {16, 28, 1, {code}}; }

// The before list is empty, so a record is expected to carry the two new codes and no earlier
// ones.
journal::Change PairChange(const char* code4mA, const char* code20mA) {
    return {CCalibDAC::kProcedure, {}, {{CCalibDAC::kCode4mAName, code4mA}, {CCalibDAC::kCode20mAName, code20mA}}};
}

class DacCalibrationFixture : public UnitFixture {
protected:
    // Takes the steps by value and appends two of its own: one that reads the stage and its label
    // while the dialog is still open, then Escape. A script passed in must therefore leave the
    // dialog open. With withLink false the dialog's link stays as constructed.
    int Run(std::vector<ui::Step> steps, bool withLink = true) {
        steps.push_back(script::Do([this](ui::Dialog& d) {
            stage = static_cast<CCalibDAC&>(d).StageNow();
            label = d.Text(ids::kStage);
        }));
        steps.push_back(script::Escape());
        backend.OnOpen(ids::kTemplate, steps);
        CCalibDAC dialog;
        if (withLink) dialog.link = link.get();
        dialog.record = &recorder;
        return dialog.RunModal();
    }
    RecordingRecorder recorder;
    int stage = -1;
    std::string label;
};

class DacCalibration : public DacCalibrationFixture, public ::testing::WithParamInterface<Route> {
protected:
    void SetUp() override { Connect(GetParam()); }
};

// At the 4 mA stage each try sends Command(1) and then the code. Accepting 1200 sends nothing and
// moves the stage on, after which trying 60000 sends the code alone. Accepting 60000 writes both
// codes in one request from register 23, so register 23 ends up with 1200 and register 24 with
// 60000.
TEST_P(DacCalibration, TriesCodesThenStoresThePair) {
    Run(Steps({TryCode("1000"), TryCode("1200"), AcceptCode("1200"), TryCode("60000"), AcceptCode("60000")}));
    EXPECT_EQ(Traffic(), Expected({Command(1),
                                   DacCode(1000),
                                   Command(1),
                                   DacCode(1200),
                                   DacCode(60000),
                                   Command(1),
                                   {16, 23, 2, {1200, 60000}},
                                   Command(3),
                                   Command(0),
                                   Command(2)}));
    EXPECT_EQ(UnitRegister(23), 1200);
    EXPECT_EQ(UnitRegister(24), 60000);
    EXPECT_EQ(stage, CCalibDAC::kDone);
    EXPECT_EQ(label, "20 мА");
    EXPECT_THAT(backend.MessageTexts(), IsEmpty());
    ExpectRecordedOnce(recorder, PairChange("1200", "60000"), journal::Outcome::Confirmed);
}

INSTANTIATE_TEST_SUITE_P(Routes, DacCalibration, ::testing::ValuesIn(kAllRoutes), kCaseName);

struct CodeCase : NamedCase {
    std::vector<ui::Step> steps;
    std::vector<Seen> traffic;
    int messages;  // "Недопустимое значение " shown this often
    int stage;
};

class DacCodes : public DacCalibrationFixture, public ::testing::WithParamInterface<CodeCase> {
protected:
    void SetUp() override { Connect(kNewUnit); }
};

TEST_P(DacCodes, AreCheckedAgainstTheRangeAndThe4mACode) {
    const auto c = GetParam();
    Run(c.steps);
    EXPECT_EQ(Traffic(), Expected(c.traffic));
    // Compares the whole list, so a surplus message or a different text fails too; a count of 0
    // gives an empty list.
    EXPECT_EQ(backend.MessageTexts(),
              std::vector<std::string>(static_cast<std::size_t>(c.messages), CCalibDAC::kInvalidCode));
    EXPECT_EQ(stage, c.stage);
}

// 65636 is 65536 + 100: cut to 16 bits it would pass for code 100, so it must be refused on its
// full value. 65001 is one above the largest code and both buttons refuse it, hence two messages.
// At the 20 mA stage the accepted 4 mA code is the lower limit: after 500, 499 is refused twice,
// while 500 is stored as {500, 500}.
INSTANTIATE_TEST_SUITE_P(
    Codes, DacCodes,
    ::testing::Values(
        CodeCase{{"LargestCodeTried"}, TryCode("65000"), {Command(1), DacCode(65000)}, 0, CCalibDAC::k4mA},
        CodeCase{{"AboveLargestRefused"}, Steps({TryCode("65001"), AcceptCode("65001")}), {}, 2, CCalibDAC::k4mA},
        CodeCase{{"NegativeRefused"}, TryCode("-1"), {}, 1, CCalibDAC::k4mA},
        CodeCase{{"WrapsInto16BitsRefused"}, TryCode("65636"), {}, 1, CCalibDAC::k4mA},
        CodeCase{{"TextReusesTheLastCode"},
                 Steps({TryCode("700"), TryCode("abc")}),
                 {Command(1), DacCode(700), Command(1), DacCode(700)},
                 0,
                 CCalibDAC::k4mA},
        CodeCase{{"Below4mACodeRefused"},
                 Steps({AcceptCode("500"), TryCode("499"), AcceptCode("499")}),
                 {},
                 2,
                 CCalibDAC::k20mA},
        CodeCase{{"Equal4mACodeAccepted"},
                 Steps({AcceptCode("500"), TryCode("500"), AcceptCode("500")}),
                 {DacCode(500), Command(1), {16, 23, 2, {500, 500}}, Command(3), Command(0), Command(2)},
                 0,
                 CCalibDAC::kDone}),
    kCaseName);

class DacCalibrationAlone : public DacCalibrationFixture {};

// The simulator is connected but its link is not given to the dialog, so Traffic() can show that
// nothing arrived. Accepting the 4 mA code needs no link and still moves the stage on; accepting
// the second code cannot finish, and no record is made.
TEST_F(DacCalibrationAlone, WithoutALinkSendsNothingAndStaysAt20mA) {
    Connect(kNewUnit);
    Run(Steps({TryCode("100"), AcceptCode("100"), AcceptCode("200")}), false);
    EXPECT_THAT(Traffic(), IsEmpty());
    EXPECT_THAT(backend.MessageTexts(), ElementsAre(link::link_text::kNotConnected));
    EXPECT_EQ(stage, CCalibDAC::k20mA);
    EXPECT_THAT(recorder.Entries(), IsEmpty());
}

TEST_F(DacCalibrationAlone, FailedStoreSendsNoFurtherCommandAndCanBeAcceptedAgain) {
    Connect(kNewUnit);
    // Refuses only the write of 3 to register 34, so Command(1) and the pair itself still get
    // through before the store fails.
    ASSERT_TRUE(Fault("exception 4 on 34 3"));
    Run(Steps({AcceptCode("100"),
               AcceptCode("200"),
               {script::Do([&](ui::Dialog& d) {
                   EXPECT_EQ(static_cast<CCalibDAC&>(d).StageNow(), CCalibDAC::k20mA);
                   // ASSERT_EQ inside a lambda returns from the lambda alone; the remaining steps
                   // of the script still run.
                   ASSERT_EQ(simulator->Control("fault none"), "ok");
               })},
               AcceptCode("200")}));
    // Both attempts open with these two requests: the second accept writes the pair again from the
    // start, with the 4 mA code of 100 kept from before the failure. Command(2) is expected only
    // after the store that succeeds.
    const std::vector<Seen> bracket{Command(1), {16, 23, 2, {100, 200}}};
    EXPECT_EQ(
        Traffic(),
        Sequence(
            {bracket, Refused(Command(3)), {Command(258), Command(0)}, bracket, {Command(3), Command(0), Command(2)}}));
    EXPECT_EQ(stage, CCalibDAC::kDone);
    EXPECT_EQ(UnitRegister(24), 200);
    // The refused store, then the one the unit confirmed.
    const auto entries = recorder.Entries();
    // Stops the test here on a wrong count, since the lines below index both entries.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].outcome, journal::Outcome::Refused);
    EXPECT_EQ(entries[0].why, link::link_text::Refusal(4));
    EXPECT_EQ(entries[1].outcome, journal::Outcome::Confirmed);
    // The refused attempt is recorded with the same pair as the confirmed one, so the values tried
    // are not lost on failure.
    for (const auto& e : entries) EXPECT_EQ(e.change.after, PairChange("100", "200").after);
}

}  // namespace
}  // namespace kalvio::test
