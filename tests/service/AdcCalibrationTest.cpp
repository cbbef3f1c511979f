// The ADC calibration wizard against the simulator, with the traffic from its log.
#include <algorithm>

#include "FixedDay.h"
#include "RecordingRecorder.h"
#include "UnitFixture.h"
#include "link/LinkMessages.h"
#include "model/CodeText.h"
#include "platform/Calendar.h"
#include "service/CalibADC.h"
#include "service/StartCalbADC.h"

namespace kalvio::test {
namespace {

using service::CCalibADC;
using service::CStartCalbADC;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace script = ui::script;
namespace wizard = kalvio::ids::adc_wizard;
namespace codes = kalvio::ids::adc_codes;

// The day the record is dated in these tests.
class FixedCalendar : public FixedDay {
public:
    // Expected records end in this day as the three words 2024, 3, 5.
    FixedCalendar() : FixedDay({2024, 3, 5}) {}
};

struct Codes {
    std::uint16_t channel1, channel2;
};

// The start writes 1 into register 21, which is also the last word of the record, its day. A
// procedure given up later therefore leaves a changed day behind.
const Seen kStart{16, 21, 1, {1}};
const Seen kLiveRead{3, 26, 2, {}};

// How a window is left: its "Выход", the Escape key or the caption's close box.
enum class Leave { ExitButton, Escape, CloseBox };

// The exit button has a different id in the question window and in the live-code window, so the
// caller passes the one that fits.
ui::Step LeaveBy(Leave how, int exitButton) {
    switch (how) {
        case Leave::ExitButton: return script::Click(exitButton);
        case Leave::Escape: return script::Escape();
        case Leave::CloseBox: break;
    }
    return script::CloseBox();
}

// A test connects a route, scripts all windows with Plan or OnOpen, and then calls Run, which
// returns when the wizard is over. What the scripts saw is left in the fields below, and what the
// unit saw is read from the simulator's traffic and registers.
class AdcCalibrationFixture : public UnitFixture {
protected:
    // Question windows in the order they open, each answered in turn; the last one is
    // then left by `leave` unless its answers ended it. Every window before the last
    // moves on through a live-code window, which takes the unit's codes once they show
    // (held at `held[i]` for the i-th point, {100, 200} beyond the list). With
    // `leaveLiveWindow` the last answer opens a live-code window, which is left instead.
    void Plan(const std::vector<std::vector<std::string>>& windows, const std::vector<Codes>& held = {},
              Leave leave = Leave::ExitButton, bool leaveLiveWindow = false) {
        // For {{"1", "10"}, {"1"}} the first window gets the count and the concentration, a
        // live-code window follows, and the second question window gets the stamp. Each point thus
        // costs one live-code window and one further question window.
        for (std::size_t w = 0; w < windows.size(); ++w) {
            const Codes codes = w < held.size() ? held[w] : Codes{100, 200};
            std::vector<ui::Step> steps;
            for (const auto& answer : windows[w]) {
                steps.push_back(script::Type(wizard::kAnswerField, answer));
                steps.push_back(script::Click(wizard::kApply));
            }
            const bool last = w + 1 == windows.size();
            // The question window gets no leaving step of its own here: its last answer opens the
            // live-code window, and leaving that one must close both.
            if (last && leaveLiveWindow) {
                backend.OnOpen(codes::kTemplate, {script::Do([this, codes](ui::Dialog&) { HoldCodes(codes); }),
                                                  WaitForCodes(codes), LeaveBy(leave, codes::kExit)});
            } else if (last) {
                // The step is read while the window is still open, just before it is left. The
                // cast relies on this script being attached to the question template, whose dialog
                // is a CStartCalbADC. If the answers end the window first, lastStep keeps its -1.
                steps.push_back(
                    script::Do([this](ui::Dialog& d) { lastStep = static_cast<CStartCalbADC&>(d).Step(); }));
                steps.push_back(LeaveBy(leave, wizard::kExit));
            } else {
                backend.OnOpen(codes::kTemplate, TakeCodes(codes));
            }
            backend.OnOpen(wizard::kTemplate, steps);
        }
    }
    // A live-code window's script: the unit's codes held at `held`, taken once they show.
    std::vector<ui::Step> TakeCodes(Codes held) {
        if (!withLink) return {script::Click(codes::kApply)};  // nothing to wait for
        // The codes are set from inside the open window and awaited before the button is pressed;
        // otherwise the window could still hold codes from an earlier read, and the record would
        // not match.
        return {script::Do([this, held](ui::Dialog&) { HoldCodes(held); }), WaitForCodes(held),
                script::Click(codes::kApply)};
    }
    ui::Step WaitForCodes(Codes held) {
        // Both channels must show, in decimal and in hexadecimal, so a wrong text in one field
        // keeps the script from going on.
        return script::WaitUntil([held](ui::Dialog& d) {
            return d.Text(codes::kChannel1Dec) == std::to_string(held.channel1) &&
                   d.Text(codes::kChannel2Dec) == std::to_string(held.channel2) &&
                   d.Text(codes::kChannel1Hex) == model::HexCode(held.channel1) &&
                   d.Text(codes::kChannel2Hex) == model::HexCode(held.channel2);
        });
    }
    void HoldCodes(Codes held) {
        // On the routed connection the simulator is told which unit is meant; otherwise the
        // command goes without a prefix. Registers 26 and 27 are the pair that kLiveRead asks for.
        const std::string unit = route.mode == link::kRoutedMode ? "unit " + std::to_string(kRoutedUnit) + " " : "";
        ASSERT_EQ(simulator->Control(unit + "adc hold"), "ok");
        ASSERT_EQ(simulator->Control(unit + "set 26 " + std::to_string(held.channel1)), "ok");
        ASSERT_EQ(simulator->Control(unit + "set 27 " + std::to_string(held.channel2)), "ok");
    }

    int Run() {
        CStartCalbADC first;
        if (withLink) first.link = link.get();
        first.record = &recorder;
        // The callback uses the fixture through this, which outlives the modal run. Attempts are
        // counted whether or not they succeed, so a refused stop shows up as 1 too.
        first.stopPolling = [this] {
            ++pollingStops;
            return pollingStopsSucceed;
        };
        return first.RunModal();
    }

    // The traffic without the live reads, whose number depends on how long the windows stay.
    std::vector<Seen> Quiet() {
        auto t = Traffic();
        // Takes out each request equal to the live read and leaves the others in their order, so
        // the rest can be compared exactly.
        t.erase(std::remove(t.begin(), t.end(), LiveRead()), t.end());
        return t;
    }
    // Expected puts the request into the form it has on the connected route, so one constant
    // serves all routes.
    Seen LiveRead() { return Expected({kLiveRead}).back(); }
    std::size_t LiveReads() {
        const auto t = Traffic();
        return static_cast<std::size_t>(std::count(t.begin(), t.end(), LiveRead()));
    }
    // Live reads come only after the start of the procedure and before the record.
    void ExpectLiveReadsOnlyAfterTheStart() {
        const auto t = Traffic();
        const auto start = std::find(t.begin(), t.end(), Expected({kStart}).back());
        const auto record = std::find(t.begin(), t.end(), Expected({Command(1)}).back());
        // If there were no live read at all, the search would return the end and this would hold
        // as well; the caller therefore checks LiveReads() first.
        EXPECT_LT(start, std::find(t.begin(), t.end(), LiveRead()));
        EXPECT_EQ(std::find(record, t.end(), LiveRead()), t.end());
    }
    // The order of a complete store: Command(1), the 16 words from register 6 in one write,
    // Command(3), Command(0). A store refused at Command(3) is reported as not written, so that
    // request is the one the tests look for.
    static std::vector<Seen> Stored(const std::vector<std::uint16_t>& record) {
        return {Command(1), {16, 6, 16, record}, Command(3), Command(0)};
    }
    std::vector<std::uint16_t> UnitRecord() {
        std::vector<std::uint16_t> words;
        // Registers 6 to 21 make 16 words: the count, four groups of concentration and two codes,
        // then year, month and day.
        for (int reg = 6; reg <= 21; ++reg) words.push_back(UnitRegister(reg));
        return words;
    }
    // A record as the start of a calibration leaves it: nothing undoes the 1 in the day.
    static std::vector<std::uint16_t> StartedFrom(std::vector<std::uint16_t> record, bool started) {
        if (started) record.back() = 1;
        return record;
    }
    bool Sent(const Seen& request) {
        const auto t = Traffic();
        return std::find(t.begin(), t.end(), Expected({request}).back()) != t.end();
    }

    FixedCalendar calendar;
    bool withLink = true;
    int pollingStops = 0;
    // Set to false by a test that wants the wizard to find the console's polling still running.
    bool pollingStopsSucceed = true;
    // Stays -1 unless a scripted window got as far as reporting its step. Step 0 is the point
    // count, steps 1 to n are the concentrations and n + 1 is the stamp.
    int lastStep = -1;
    RecordingRecorder recorder;
};

struct Point {
    int percent;
    Codes codes;
};

// The calibration as the service record names it.
journal::Change Calibration(const std::vector<Point>& points, int stamp) {
    // The list of old values is empty: the entry names only what was set. The order is part of the
    // check: count, three values for each point, date, stamp, which makes 6 values for one point
    // and 15 for four.
    journal::Change change{
        CStartCalbADC::kProcedure, {}, {{CStartCalbADC::kPointsName, std::to_string(points.size())}}};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::string name = "Точка " + std::to_string(i + 1) + ": ";
        change.after.push_back({name + "концентрация, % НКПР", std::to_string(points[i].percent)});
        change.after.push_back({name + "код канала 1", std::to_string(points[i].codes.channel1)});
        change.after.push_back({name + "код канала 2", std::to_string(points[i].codes.channel2)});
    }
    change.after.push_back({CStartCalbADC::kDateName, "2024-03-05"});  // the clock's day
    change.after.push_back({CStartCalbADC::kStampName, std::to_string(stamp)});
    return change;
}

class AdcCalibration : public AdcCalibrationFixture, public ::testing::WithParamInterface<Route> {
protected:
    void SetUp() override { Connect(GetParam()); }
};

TEST_P(AdcCalibration, OnePointIsDatedAndStoredWithZerosAbove) {
    // The code 54321 lies above 32767, so it would come out negative if it passed through a signed
    // 16-bit value on its way to the window, the unit or the journal.
    Plan({{"1", "10"}, {"1"}}, {{1111, 54321}});
    EXPECT_EQ(Run(), 0);
    // The nine zeros are points 2 to 4. The typed stamp is not among these words; it is expected
    // only in the journal entry.
    const std::vector<std::uint16_t> record{1, 10, 1111, 54321, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2024, 3, 5};
    EXPECT_EQ(Quiet(), Expected(Sequence({{kStart}, Stored(record)})));
    EXPECT_GE(LiveReads(), 1u);
    ExpectLiveReadsOnlyAfterTheStart();
    EXPECT_EQ(UnitRecord(), record);
    EXPECT_EQ(pollingStops, 1);
    // The step stays at the stamp after a successful store: one point gives 1 + 1 = 2.
    EXPECT_EQ(lastStep, 2);
    EXPECT_THAT(backend.MessageTexts(), ElementsAre(CStartCalbADC::kConfirm));
    EXPECT_THAT(backend.Opened(), ElementsAre(wizard::kTemplate, codes::kTemplate, wizard::kTemplate));
    ExpectRecordedOnce(recorder, Calibration({{10, {1111, 54321}}}, 1), journal::Outcome::Confirmed);
}

INSTANTIATE_TEST_SUITE_P(Routes, AdcCalibration, ::testing::ValuesIn(kAllRoutes), kCaseName);

class AdcCalibrationAlone : public AdcCalibrationFixture {};

TEST_F(AdcCalibrationAlone, FourPointsCarryEachPointsOwnCodes) {
    Connect(kSerial800);
    // Codes differ from point to point and between channels, so a swapped or repeated pair would
    // show in the record. Five question windows are needed: the count shares the first with point
    // 1, and the last takes the stamp.
    Plan({{"4", "0"}, {"10"}, {"25"}, {"50"}, {"255"}}, {{6500, 6400}, {10500, 10400}, {16500, 16400}, {26500, 26400}});
    EXPECT_EQ(Run(), 0);
    const std::vector<std::uint16_t> record{4,     0,     6500, 6400,  10,    10500, 10400, 25,
                                            16500, 16400, 50,   26500, 26400, 2024,  3,     5};
    EXPECT_EQ(Quiet(), Expected(Sequence({{kStart}, Stored(record)})));
    EXPECT_EQ(UnitRecord(), record);
    EXPECT_EQ(lastStep, 5);
    ExpectRecordedOnce(
        recorder,
        Calibration({{0, {6500, 6400}}, {10, {10500, 10400}}, {25, {16500, 16400}}, {50, {26500, 26400}}}, 255),
        journal::Outcome::Confirmed);
}

struct AnswerCase : NamedCase {
    std::vector<std::vector<std::string>> windows;
    std::vector<std::string> messages;
    int step;      // of the last window when it is left
    bool started;  // register 21 written
    bool stored;   // the record written
};

class AdcAnswers : public AdcCalibrationFixture, public ::testing::WithParamInterface<AnswerCase> {
protected:
    void SetUp() override { Connect(kNewUnit); }
};

// A refused answer shows its message, keeps the step and sends nothing.
TEST_P(AdcAnswers, AreCheckedInTheirStep) {
    const auto c = GetParam();
    Plan(c.windows);
    Run();
    EXPECT_EQ(backend.MessageTexts(), c.messages);
    EXPECT_EQ(lastStep, c.step);
    // The start is sent once the count is accepted, so it is expected in any case that gets past
    // step 0, even if later answers are refused.
    EXPECT_EQ(Sent(kStart), c.started);
    EXPECT_EQ(Sent(Command(3)), c.stored);
    // Polling is stopped together with the start, so refused counts leave it running.
    EXPECT_EQ(pollingStops, c.started ? 1 : 0);
}

const char* const kCount = CStartCalbADC::kPointCountRange;
const char* const kPercent = CStartCalbADC::kConcentrationRange;
const char* const kLower = CStartCalbADC::kNotIncreasing;
const char* const kStamp = CStartCalbADC::kStampRange;
const char* const kConfirm = CStartCalbADC::kConfirm;

// Some refused numbers would look valid if cut to fewer bits: 4294967297 is 2^32 + 1 and would
// become 1, 65546 would become 10 and 65537 would become 1. The smallest steps outside the limits
// are covered by 0 and 5 for the count, -1 and 51 for the concentration, 0 and 256 for the stamp.
// A concentration may equal the previous one, and 0 is accepted even after 10, while 29 after 30
// is refused. The expected step counts accepted answers only: {"3", "30"} leaves the window at 2
// however often point 2 is refused.
INSTANTIATE_TEST_SUITE_P(
    Steps, AdcAnswers,
    ::testing::Values(
        AnswerCase{{"PointCountOutside1To4"},
                   {{"5", "0", "-1", "abc", "4294967297"}},
                   {kCount, kCount, kCount, kCount, kCount},
                   0,
                   false,
                   false},
        AnswerCase{{"ConcentrationOutside0To50"},
                   {{"1", "51", "-1", "65546"}},
                   {kPercent, kPercent, kPercent},
                   1,
                   true,
                   false},
        AnswerCase{{"LowerThanThePreviousPoint"}, {{"3", "30"}, {"20", "29"}}, {kLower, kLower}, 2, true, false},
        AnswerCase{{"EqualAndZeroAccepted"}, {{"4", "0"}, {"10"}, {"10"}, {"0"}, {"1"}}, {kConfirm}, 5, true, true},
        AnswerCase{
            {"StampOutside1To255"}, {{"1", "10"}, {"0", "256", "65537"}}, {kStamp, kStamp, kStamp}, 2, true, false},
        AnswerCase{{"LargestStamp"}, {{"2", "10"}, {"50"}, {"255"}}, {kConfirm}, 3, true, true}),
    kCaseName);

struct LeaveCase : NamedCase {
    // An empty inner list is a window that is left before anything is typed.
    std::vector<std::vector<std::string>> windows;
    bool inLiveWindow;  // the last window is a live-code window
    bool started;
};

class AdcLeaving : public AdcCalibrationFixture, public ::testing::WithParamInterface<std::tuple<LeaveCase, Leave>> {
protected:
    void SetUp() override { Connect(kTcp1200); }
};

std::string LeaveCaseName(const ::testing::TestParamInfo<std::tuple<LeaveCase, Leave>>& info) {
    // Indexed by the value of Leave, so the order here must follow that enum.
    static const char* const how[] = {"Exit", "Escape", "CloseBox"};
    return std::string(std::get<0>(info.param).name) + how[static_cast<int>(std::get<1>(info.param))];
}

// Whichever window is left, and however, every window closes and nothing more is sent.
TEST_P(AdcLeaving, EndsTheProcedureWithoutTheRecord) {
    const auto& [c, how] = GetParam();
    // Taken before the run, since the start changes the day in register 21. The look itself adds
    // nothing to the traffic, which is why an empty log can be expected below.
    const auto before = UnitRecord();
    Plan(c.windows, {}, how, c.inLiveWindow);
    Run();
    // Up to the accepted count nothing may be sent; after it the start alone, with no request to
    // undo it.
    EXPECT_EQ(Quiet(), c.started ? Expected({kStart}) : std::vector<Seen>{});
    EXPECT_EQ(UnitRecord(), StartedFrom(before, c.started));
    EXPECT_THAT(backend.MessageTexts(), IsEmpty());
    // Leaving an inner window has to close the ones that opened it as well, so the two numbers
    // must agree.
    EXPECT_EQ(backend.Opened().size(), backend.Closed().size());
}

// Six places and three ways of leaving give 18 cases.
INSTANTIATE_TEST_SUITE_P(
    Windows, AdcLeaving,
    ::testing::Combine(::testing::Values(LeaveCase{{"AtPointCount"}, {{}}, false, false},
                                         LeaveCase{{"AtFirstConcentration"}, {{"2"}}, false, true},
                                         LeaveCase{{"InFirstLiveWindow"}, {{"2", "10"}}, true, true},
                                         LeaveCase{{"AtSecondConcentration"}, {{"2", "10"}, {}}, false, true},
                                         LeaveCase{{"InSecondLiveWindow"}, {{"2", "10"}, {"20"}}, true, true},
                                         LeaveCase{{"AtStamp"}, {{"1", "10"}, {}}, false, true}),
                       ::testing::Values(Leave::ExitButton, Leave::Escape, Leave::CloseBox)),
    LeaveCaseName);

TEST_F(AdcCalibrationAlone, CancelledConfirmationClosesEveryWindowWithoutTheRecord) {
    Connect(kSerial800);
    const auto before = UnitRecord();
    // The confirmation is the first message of this run, so it is the one that gets Cancel.
    backend.AnswerNext(platform::MessageAnswer::Cancel);
    Plan({{"1", "10"}, {"7"}});
    Run();
    // The stamp window closed on the answer: its planned "Выход" was never pressed.
    EXPECT_THAT(backend.TakeErrors(), ElementsAre("dialog 148 ended with 2 script steps left"));
    EXPECT_EQ(Quiet(), Expected({kStart}));
    EXPECT_EQ(UnitRecord(), StartedFrom(before, true));
    EXPECT_THAT(backend.MessageTexts(), ElementsAre(kConfirm));
    EXPECT_THAT(recorder.Entries(), IsEmpty());
}

std::vector<ui::Step> Answer(const std::string& text) {
    return {script::Type(wizard::kAnswerField, text), script::Click(wizard::kApply)};
}
// Joins the groups in the order given, so answers and single steps can be mixed in one window's
// script.
std::vector<ui::Step> Steps(std::initializer_list<std::vector<ui::Step>> parts) {
    std::vector<ui::Step> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The record the unit did not store can be sent again from the stamp window.
TEST_F(AdcCalibrationAlone, FailedStoreKeepsTheStampWindowForAnotherTry) {
    Connect(kSerial800);
    // With the registers at base 800, this makes the unit refuse the 3 written to 834, which is
    // Command(3). The words of the record have been sent by then.
    ASSERT_TRUE(Fault("exception 4 on 834 3"));
    backend.OnOpen(wizard::kTemplate, Steps({Answer("1"), Answer("10")}));
    backend.OnOpen(codes::kTemplate, TakeCodes({300, 400}));
    // The second press of the button comes without typing: the 9 must still be in the field once
    // the first try has failed.
    backend.OnOpen(wizard::kTemplate,
                   Steps({Answer("9"),
                          {script::Do([&](ui::Dialog&) { ASSERT_EQ(simulator->Control("fault none"), "ok"); }),
                           script::Click(wizard::kApply), script::Click(wizard::kExit)}}));
    Run();
    const std::vector<std::uint16_t> record{1, 10, 300, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2024, 3, 5};
    const std::vector<Seen> bracket{Command(1), {16, 6, 16, record}};
    // After the refusal Command(258) and Command(0) follow, and the second try starts again from
    // Command(1) with the whole record instead of repeating only the refused request.
    EXPECT_EQ(
        Quiet(),
        Expected(Sequence(
            {{kStart}, bracket, Refused(Command(3)), {Command(258), Command(0)}, bracket, {Command(3), Command(0)}})));
    // The confirmation is asked again for the second try.
    EXPECT_THAT(backend.MessageTexts(),
                ElementsAre(kConfirm, "Нет связи с устройством", "Данные не записаны в ПЗУ", kConfirm));
    EXPECT_EQ(UnitRecord(), record);
    // The refused try and the stored one, each as the unit answered it.
    const auto entries = recorder.Entries();
    ASSERT_EQ(entries.size(), 2u);
    // Both entries carry the same values, since the points and the stamp were kept; only outcome
    // and reason differ.
    const journal::Change change = Calibration({{10, {300, 400}}}, 9);
    ExpectRecorded(entries[0], change, journal::Outcome::Refused, link::link_text::Refusal(4));
    ExpectRecorded(entries[1], change, journal::Outcome::Confirmed);
}

// A start the unit did not take keeps the point count, which may be given again.
TEST_F(AdcCalibrationAlone, FailedStartStaysAtThePointCount) {
    Connect(kSerial800);
    // Refuses the 1 written to 821, which is kStart at base 800.
    ASSERT_TRUE(Fault("exception 4 on 821 1"));
    // The count is typed once. After the refusal the step is still 0, and pressing the button
    // again with the fault gone sends the start anew and moves to step 1.
    backend.OnOpen(wizard::kTemplate, Steps({Answer("1"),
                                             {script::Do([&](ui::Dialog& d) {
                                                  EXPECT_EQ(static_cast<CStartCalbADC&>(d).Step(), 0);
                                                  ASSERT_EQ(simulator->Control("fault none"), "ok");
                                              }),
                                              script::Click(wizard::kApply), script::Do([](ui::Dialog& d) {
                                                  EXPECT_EQ(static_cast<CStartCalbADC&>(d).Step(), 1);
                                              }),
                                              script::Click(wizard::kExit)}}));
    Run();
    EXPECT_EQ(Quiet(), Expected(Sequence({Refused(kStart), {kStart}})));
    EXPECT_THAT(backend.MessageTexts(), ElementsAre("Нет связи с устройством"));
}

TEST_F(AdcCalibrationAlone, WithoutALinkSendsNothingAndSaysSo) {
    Connect(kNewUnit);
    // The simulator is connected all the same, so there is a traffic log that can be shown to stay
    // empty.
    withLink = false;
    Plan({{"1", "10"}, {"1"}});
    EXPECT_EQ(Run(), 0);
    EXPECT_THAT(Traffic(), IsEmpty());
    // The wizard can be walked through to its end without a link; the lack of one is reported only
    // after the confirmation.
    EXPECT_THAT(backend.MessageTexts(), ElementsAre(kConfirm, link::link_text::kNotConnected));
    EXPECT_EQ(lastStep, 2);
}

// While the console's polling cannot be stopped the procedure does not take the line.
TEST_F(AdcCalibrationAlone, StuckPollingKeepsThePointCount) {
    Connect(kNewUnit);
    pollingStopsSucceed = false;
    Plan({{"1"}});
    Run();
    EXPECT_THAT(Traffic(), IsEmpty());
    // The count of 1 is valid, yet the step does not move: a stop that fails holds the wizard
    // before its first request.
    EXPECT_EQ(lastStep, 0);
    EXPECT_EQ(pollingStops, 1);
}

}  // namespace
}  // namespace kalvio::test
