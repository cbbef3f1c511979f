// The serial-line options: their rules, the exact traffic on the simulator and what the
// settings hold afterwards, also when a step fails.
#include "resources/ids/SerialOptionsIds.h"
#include "ConsoleFixture.h"
#include "NamedCase.h"
#include "RecordingRecorder.h"
#include "ScriptedIndicator.h"
#include "SimTraffic.h"
#include "link/ComPort.h"
#include "link/LinkMessages.h"
#include "link/TcpLink.h"
#include "model/IndicatorMap.h"
#include "options/Options.h"

namespace kalvio::test {

using namespace link;
using kalvio::options::COptions;
namespace {

using sim::Simulator;
using ::testing::IsEmpty;
using namespace ids::serial_options;
namespace script = ui::script;

// Types the number and the speed and presses "Применить"; then, for a dialog that is to
// stay open, "Отменить" once the write is over and the buttons are back.
int RunOptions(ui::ScriptedBackend& backend, CConnect* link, int mode, const std::string& number,
               const std::string& rate, bool staysOpen = false, journal::Recorder* record = nullptr) {
    std::vector<ui::Step> steps = {script::Type(kNumberField, number), script::Type(kRateCombo, rate),
                                   script::Click(kApply)};
    if (staysOpen) {
        steps.push_back(script::WaitUntil([](ui::Dialog& d) { return d.IsEnabled(ui::kIdCancel); }));
        steps.push_back(script::Click(ui::kIdCancel));
    }
    backend.OnOpen(kTemplate, steps);
    COptions dialog(link, mode);
    dialog.record = record;
    return dialog.RunModal();
}

// The number and the speed as the service record names them in each mode.
std::vector<journal::Value> SensorValues(const char* number, const char* rate) {
    return {{"Номер  блока", number}, {"Скорость обмена с COM портом", rate}};
}
std::vector<journal::Value> IndicatorValues(const char* number, const char* rate) {
    return {{"Номер  блока БИ", number}, {"Скорость обмена с COM портом", rate}};
}
// In this mode the number field holds the polling period in milliseconds, and the speed is that of
// the line between the two units, hence the other names.
std::vector<journal::Value> LowerLineValues(const char* period, const char* rate) {
    return {{"Скорость опроса БС", period}, {"Скорость обмена БИ с БС", rate}};
}

// The selected member is the place of the chosen speed in rates; 9600 is item 3 of the five speeds
// and item 1 of the sensor unit's three.
struct OpeningCase : NamedCase {
    int mode;
    const char* caption;
    const char* numberLabel;
    const char* rateLabel;
    const char* number;
    std::vector<std::string> rates;
    int selected;
};

class OptionsOpening : public ConsoleTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(OptionsOpening, ShowsTheTextsOfItsMode) {
    const auto c = GetParam();
    backend.OnOpen(kTemplate, {script::Escape()});
    COptions dialog(nullptr, c.mode);
    dialog.RunModal();
    EXPECT_EQ(dialog.Caption(), c.caption);
    EXPECT_EQ(dialog.Text(kNumberLabel), c.numberLabel);
    EXPECT_EQ(dialog.Text(kRateLabel), c.rateLabel);
    EXPECT_EQ(dialog.Text(kNumberField), c.number);
    EXPECT_EQ(dialog.Items(kRateCombo), c.rates);
    EXPECT_EQ(dialog.Selection(kRateCombo), c.selected);
    EXPECT_EQ(dialog.Text(kRateCombo), "9600");
    EXPECT_EQ(dialog.Focus(), kNumberField);
}

// The order matters beyond the display: a speed's place in the list is the code sent to the unit.
// The tests below expect 2400 as 1, 9600 as 3 and 19200 as 4; in the sensor mode's shorter list
// 4800 is 0, 9600 is 1 and 19200 is 2.
const std::vector<std::string> kFive = {"1200", "2400", "4800", "9600", "19200"};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Modes, OptionsOpening, ::testing::Values(
    OpeningCase{{"IndicatorCom"}, kIndicatorComMode, "Опции подключения БИ к СОМ", "Номер  блока БИ", "Скорость обмена с COM портом", "1", kFive, 3},
    OpeningCase{{"LowerLine"}, kLowerLineMode, "Опции подключения БС к БИ", "Скорость опроса БС", "Скорость обмена БИ с БС", "300", kFive, 3},
    OpeningCase{{"Sensor"}, kSensorMode, "Опции подключения БС / ДЕКТА05", "Номер  блока", "Скорость обмена с COM портом", "1", {"4800", "9600", "19200"}, 1}),
    kCaseName);
// clang-format on

struct RuleCase : NamedCase {
    int mode;
    const char* number;
    const char* rate;
    const char* message;  // nullptr: accepted
};

class OptionsRules : public ConsoleTest, public ::testing::WithParamInterface<RuleCase> {};

// Without a link an accepted change sends nothing; mode 1 says so and closes.
TEST_P(OptionsRules, RefuseWhatTheUnitCannotTake) {
    // The table fixes the limits: sensor address 247 passes and 248 does not, and the period may
    // be 100 to 5000 with both ends included. 65537 and 4294967297 are 2^16 + 1 and 2^32 + 1,
    // which a narrower integer would turn into the valid address 1, so the range must be tested
    // before narrowing. Address 25 is refused for a sensor unit but allowed for the indicator
    // unit.
    const auto c = GetParam();
    // A refused value keeps the dialog open, and without a link an accepted one does so too in the
    // sensor and lower-line modes; the script must then cancel. In the remaining case the dialog
    // closes by itself.
    const bool staysOpen = c.message || c.mode != kIndicatorComMode;
    const int result = RunOptions(backend, nullptr, c.mode, c.number, c.rate, staysOpen);
    if (c.message) {
        EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(result, ui::kIdCancel);
    } else if (c.mode == kIndicatorComMode) {
        EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>{link_text::kNotWritten});
        EXPECT_EQ(result, 0);
    } else {
        EXPECT_THAT(backend.MessageTexts(), IsEmpty());
        EXPECT_EQ(result, ui::kIdCancel);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, OptionsRules, ::testing::Values(
    RuleCase{{"Sensor247"}, kSensorMode, "247", "19200", nullptr},
    RuleCase{{"Sensor248"}, kSensorMode, "248", "9600", COptions::kBadAddress},
    RuleCase{{"SensorZero"}, kSensorMode, "0", "9600", COptions::kBadAddress},
    RuleCase{{"SensorNotANumber"}, kSensorMode, "x1", "9600", COptions::kBadAddress},
    RuleCase{{"Sensor25"}, kSensorMode, "25", "9600", COptions::kAddress25},
    RuleCase{{"SensorThatWouldWrapTo1"}, kSensorMode, "65537", "9600", COptions::kBadAddress},
    RuleCase{{"SensorSpeedNotInTheList"}, kSensorMode, "5", "1200", COptions::kBadRate},
    RuleCase{{"Indicator25"}, kIndicatorComMode, "25", "9600", nullptr},
    RuleCase{{"IndicatorThatWouldWrapTo1"}, kIndicatorComMode, "4294967297", "9600", COptions::kBadAddress},
    RuleCase{{"IndicatorSpeedNotANumber"}, kIndicatorComMode, "5", "fast", COptions::kBadRate},
    RuleCase{{"Period99"}, kLowerLineMode, "99", "9600", COptions::kBadPeriod},
    RuleCase{{"Period100"}, kLowerLineMode, "100", "9600", nullptr},
    RuleCase{{"Period5000"}, kLowerLineMode, "5000", "9600", nullptr},
    RuleCase{{"Period5001"}, kLowerLineMode, "5001", "9600", COptions::kBadPeriod},
    RuleCase{{"PeriodSpeedTyped"}, kLowerLineMode, "300", "14400", COptions::kBadRate}),
    kCaseName);
// clang-format on

// A unit on the simulator and the settings that point at it.
class OptionsOnSimulator : public ConsoleTest, protected SimulatedUnit {};

TEST_F(OptionsOnSimulator, SensorUnitOnItsOwnLineMovesToItsNewAddress) {
    Serve(Simulator::Sensor(1), false, kDirectMode);
    // Taken before the dialog runs, because the expected writes to register 32 carry the value
    // register 25 holds at this point.
    const std::uint16_t prepared = unit->Register(25);
    RecordingRecorder recorder;
    RunOptions(backend, link.get(), kSensorMode, "247", "19200", true, &recorder);
    EXPECT_THAT(backend.MessageTexts(), IsEmpty());
    ExpectRecordedOnce(recorder, {"Опции подключения БС / ДЕКТА05", {}, SensorValues("247", "19200")},
                       journal::Outcome::Confirmed);
    // One write costs three requests: read register 25, put that value into 32, then the write
    // proper.
    const auto write = [&](int first, std::vector<std::uint16_t> values) {
        const int count = static_cast<int>(values.size());
        return std::vector<Seen>{{3, 25, 1, {}}, {16, 32, 1, {prepared}}, {16, first, count, values}};
    };
    std::vector<Seen> expected;
    // Four writes, hence twelve requests: 1 to register 34, the new address with its speed code to
    // 2 and 3, then 3 and 0 to 34. The order is part of the check, as the requests are compared as
    // one list.
    for (const auto& step : {write(34, {1}), write(2, {247, 2}), write(34, {3}), write(34, {0})})
        expected.insert(expected.end(), step.begin(), step.end());
    EXPECT_EQ(Traffic(), expected);
    EXPECT_EQ(unit->Register(2, 0), 247);
    EXPECT_EQ(unit->Register(3, 0), 2);
    EXPECT_EQ(Stored("NumberDevice"), "1");  // the sensor unit's dialog leaves the settings alone
}

class SensorOptionsBehindTheIndicatorUnit : public OptionsOnSimulator, public ::testing::WithParamInterface<bool> {};

TEST_P(SensorOptionsBehindTheIndicatorUnit, AreWrittenAtTheRegisterBaseOfTheLink) {
    const bool tcp = GetParam();
    Serve(Simulator::Indicator({5, 7, 9}), tcp);
    // The route to unit 7 has to stand before the dialog opens: its id goes into the route
    // register first, then the command for the transport in use. Both are asserted, as the rest of
    // the test depends on them.
    const std::uint16_t id = 7;
    ASSERT_EQ(link->WriteRegisters(model::indicator::kRouteId, 1, &id), 1);
    ASSERT_EQ(link->WriteRegister21(tcp ? model::indicator::kCommandRouteTcp : model::indicator::kCommandRouteSerial),
              1);
    // Drops the set-up requests, so that Traffic() holds just what the dialog sends.
    unit->Log().Clear();
    const int base = tcp ? model::indicator::kRouteWindowTcp : model::indicator::kRouteWindowSerial;
    // Shifts the dialog's registers into the window of the link: what is register 34 on the direct
    // line becomes base + 34 here.
    RegisterBase = base;
    RunOptions(backend, link.get(), kSensorMode, "30", "4800", true);
    EXPECT_THAT(backend.MessageTexts(), IsEmpty());
    const auto command = [&](std::uint16_t value) { return Seen{16, base + 34, 1, {value}}; };
    // Four requests in place of twelve: through the window no read of 25 or write to 32 comes
    // before a write. 4800 is the first speed of the sensor list, so its code is 0.
    EXPECT_EQ(Traffic(), (std::vector<Seen>{command(1), {16, base + 2, 2, {30, 0}}, command(3), command(0)}));
    EXPECT_EQ(unit->Register(3, 30), 0);  // the unit now answers at 30 on the lower line
}

INSTANTIATE_TEST_SUITE_P(Transports, SensorOptionsBehindTheIndicatorUnit, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Tcp" : "Rtu"); });

class IndicatorComOptions : public OptionsOnSimulator, public ::testing::WithParamInterface<bool> {};

TEST_P(IndicatorComOptions, AppliesTheBlockThenSavesTheCheckedNumbers) {
    Serve(Simulator::Indicator({5, 7, 9}), GetParam());
    RecordingRecorder recorder;
    const int result = RunOptions(backend, link.get(), kIndicatorComMode, "0012", "19200", false, &recorder);
    EXPECT_THAT(backend.MessageTexts(), IsEmpty());
    ExpectRecordedOnce(recorder,
                       {"Опции подключения БИ к СОМ", IndicatorValues("1", "9600"), IndicatorValues("12", "19200")},
                       journal::Outcome::Confirmed);
    // The whole block is read and written back with two words replaced: address 12 (typed as
    // "0012") in word 0 and code 4 for 19200 in word 1. The other eight go back as read, which
    // keeps the settings this mode does not offer. Command 10 ends the sequence here, 11 in the
    // lower-line mode.
    EXPECT_EQ(Traffic(), (std::vector<Seen>{{3, 0, 10, {}},
                                            {16, 22, 10, {12, 4, 3, 30, 4, 192, 168, 1, 100, 3456}},
                                            {16, 21, 1, {2}},
                                            {16, 21, 1, {1}},
                                            {16, 21, 1, {10}}}));
    EXPECT_EQ(unit->Register(0), 12);
    EXPECT_EQ(Stored("NumberDevice"), "12");
    EXPECT_EQ(Stored("BaudRate"), "19200");
    // Over the serial line the console reconnects with the new settings.
    EXPECT_EQ(result, GetParam() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Transports, IndicatorComOptions, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Tcp" : "Rtu"); });

// The unit counts the period in tens of milliseconds, so the typed 505 becomes 50 by whole-number
// division. The record names the 500 that the unit is given, not the 505 typed.
TEST_F(OptionsOnSimulator, LowerLineTakesTheSpeedAndThePeriodInTensOfMs) {
    Serve(Simulator::Indicator({5, 7, 9}));
    RecordingRecorder recorder;
    EXPECT_EQ(RunOptions(backend, link.get(), kLowerLineMode, "505", "2400", false, &recorder), 0);
    ExpectRecordedOnce(recorder,
                       {"Опции подключения БС к БИ", LowerLineValues("300", "9600"), LowerLineValues("500", "2400")},
                       journal::Outcome::Confirmed);
    // Words 2 and 3 carry the change, code 1 for 2400 and period 50; the address and word 1, the
    // speed towards the console, stay as read.
    EXPECT_EQ(Traffic(), (std::vector<Seen>{{3, 0, 10, {}},
                                            {16, 22, 10, {1, 3, 1, 50, 4, 192, 168, 1, 100, 3456}},
                                            {16, 21, 1, {2}},
                                            {16, 21, 1, {1}},
                                            {16, 21, 1, {11}}}));
    EXPECT_EQ(unit->Register(2), 1);
    EXPECT_EQ(unit->Register(3), 50);
    // The stored speed is the console's own line speed; 2400 applies between the units, so the
    // setting must stay.
    EXPECT_EQ(Stored("BaudRate"), "9600");
}

// The comparison is made after rounding: 305 becomes 30, which is what the unit holds, and 9600 is
// its speed already. The dialog then stops after the read, with no write, no command and no
// journal entry.
TEST_F(OptionsOnSimulator, ValuesTheUnitHasAlreadyWriteNothing) {
    Serve(Simulator::Indicator({5, 7, 9}));
    RecordingRecorder recorder;
    EXPECT_EQ(RunOptions(backend, link.get(), kLowerLineMode, "305", "9600", false, &recorder), 0);
    EXPECT_EQ(Traffic(), (std::vector<Seen>{{3, 0, 10, {}}}));
    EXPECT_THAT(recorder.Entries(), IsEmpty());
}

class IndicatorStepFails : public OptionsFailures, public ::testing::WithParamInterface<FailureCase> {};

// Each case refuses one request, and the traffic must end with that request. Saving comes after
// the last command, so even a refused command 10 leaves the stored number at 1.
TEST_P(IndicatorStepFails, StopsThereAndSavesNothing) {
    const auto c = GetParam();
    bank.MisbehaveWhen(c.fails, Misbehaviour::Exception);
    RecordingRecorder recorder;
    EXPECT_EQ(RunOptions(backend, &port, kIndicatorComMode, "12", "9600", false, &recorder), 0);
    EXPECT_EQ(Writes(), c.traffic);
    const auto entries = recorder.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].outcome, journal::Outcome::Refused);
    // Just the wanted values are compared: in the case where the read is refused there is no block
    // to take earlier ones from.
    EXPECT_EQ(entries[0].change.after, IndicatorValues("12", "9600"));
    EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>{link_text::kNoLink});
    EXPECT_EQ(Stored("NumberDevice"), "1");
    EXPECT_EQ(Stored("BaudRate"), "9600");
}

const Seen kReadBlock{3, 0, 10, {}};
const Seen kWriteBlock{16, 22, 10, {12, 3, 3, 30, 4, 192, 168, 1, 100, 3456}};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, IndicatorStepFails, ::testing::Values(
    FailureCase{{"BlockRead"}, [](const RtuRequest& r) { return r.function == 3; }, {kReadBlock}},
    FailureCase{{"BlockWrite"}, [](const RtuRequest& r) { return r.function == 16 && r.first == 22; }, {kReadBlock, kWriteBlock}},
    FailureCase{{"Command2"}, [](const RtuRequest& r) { return WritesCommand(r, 2); }, {kReadBlock, kWriteBlock, {16, 21, 1, {2}}}},
    FailureCase{{"Command1"}, [](const RtuRequest& r) { return WritesCommand(r, 1); }, {kReadBlock, kWriteBlock, {16, 21, 1, {2}}, {16, 21, 1, {1}}}},
    FailureCase{{"Command10"}, [](const RtuRequest& r) { return WritesCommand(r, 10); },
                {kReadBlock, kWriteBlock, {16, 21, 1, {2}}, {16, 21, 1, {1}}, {16, 21, 1, {10}}}}),
    kCaseName);
// clang-format on

TEST_F(OptionsFailures, SensorUnitWhoseStoreFailsIsToldSoAndTheSettingsStay) {
    // Refuses the write of 3 to register 34, the step that stores the new values; writes of other
    // values to the same register are accepted.
    bank.MisbehaveWhen([](const RtuRequest& r) { return r.first == 34 && r.values == std::vector<std::uint16_t>{3}; },
                       Misbehaviour::Exception);
    RecordingRecorder recorder;
    RunOptions(backend, &port, kSensorMode, "7", "9600", true, &recorder);
    ExpectRecordedOnce(recorder, {"Опции подключения БС / ДЕКТА05", {}, SensorValues("7", "9600")},
                       journal::Outcome::Refused, link::link_text::Refusal(2));
    // A refused store does not end the sequence: 258 and then 0 still go to register 34, whereas
    // the indicator unit's sequence stops at the refused request.
    EXPECT_EQ(Writes(),
              (std::vector<Seen>{
                  {16, 34, 1, {1}}, {16, 2, 2, {7, 1}}, {16, 34, 1, {3}}, {16, 34, 1, {258}}, {16, 34, 1, {0}}}));
    EXPECT_EQ(backend.MessageTexts(), (std::vector<std::string>{link_text::kNoLink, link_text::kNotStored}));
    EXPECT_EQ(Stored("NumberDevice"), "1");
}

}  // namespace
}  // namespace kalvio::test
