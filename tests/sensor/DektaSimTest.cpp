// The console against the simulator, with the traffic checked in the simulator's log.
#include "resources/ids/SensorConsoleIds.h"
#include "ConsoleFixture.h"
#include "LinkSettings.h"
#include "NamedCase.h"
#include "SimTraffic.h"
#include "link/ComPort.h"
#include "link/TcpLink.h"
#include "model/ConcentrationText.h"
#include "model/IndicatorMap.h"
#include "FixedDay.h"
#include "console/CalibrationInterval.h"
#include "platform/Calendar.h"
#include "sensor/Dekta.h"
#include "sensor/ZeroCorrection.h"
#include "sim/Simulator.h"

namespace kalvio::test {

using namespace link;
using namespace kalvio::sensor;
namespace {

using sim::Simulator;
using ::testing::Each;
using ::testing::IsEmpty;
namespace ind = model::indicator;
namespace script = ui::script;

// Keeps the order of the log and drops reads of 32 registers that start at base. A shorter read
// stays even if it lies inside the polled range, as {3, 26, 2} does with base 0.
std::vector<Seen> WithoutPolls(const std::vector<Seen>& traffic, int base) {
    std::vector<Seen> out;
    for (const auto& s : traffic)
        if (!(s.function == 3 && s.first == base && s.count == 32)) out.push_back(s);
    return out;
}

// The poll as the log shows it on a direct line: function 3 reads 32 registers from register 0,
// and a read carries no values.
const Seen kPoll{3, 0, 32, {}};

class DektaOnSimulator : public ConsoleTest {
protected:
    // Starts the simulator on a pseudo-terminal and points the serial settings at it before the
    // test body creates a console. EXPECT is used because the ASSERT macros return from the
    // function, which a constructor does not allow.
    DektaOnSimulator() : unit(Simulator::Sensor(1)) {
        std::string error;
        const std::string path = unit->StartPty({}, 0, &error);
        EXPECT_FALSE(path.empty()) << error;
        UseSerialLink(path);
    }
    // The step runs later, inside RunModal, so the lambda holds its own copy of the text rather
    // than a reference to the argument.
    static ui::Step WaitForText(int id, std::string text) {
        return script::WaitUntil([id, text](ui::Dialog& d) { return d.Text(id) == text; });
    }
    // Held by the fixture, so it outlives the console, which is a local of the test body, and its
    // registers and log can still be read after the dialog closes.
    std::unique_ptr<Simulator> unit;
};

TEST_F(DektaOnSimulator, ShowsTheUnitAndSendsOnlyPollsUntilStopped) {
    ASSERT_EQ(unit->Control("concentration 12.5"), "ok");
    std::size_t atStop = 0;
    // The script has to be in place before RunModal, which does not return until a step or the
    // console itself closes the dialog.
    backend.OnOpen(
        kalvio::ids::sensor_console::kTemplate,
        {script::Menu(kalvio::ids::sensor_console::kStart),
         WaitForText(kalvio::ids::sensor_console::kConcentrationField, "12.5"), script::Do([&](ui::Dialog& d) {
             // Registers 0 and 1 hold the two thresholds. Waiting for 12.5 first makes sure a poll
             // has already filled the fields.
             EXPECT_EQ(d.Text(kalvio::ids::sensor_console::kThreshold1Field), std::to_string(unit->Register(0)));
             EXPECT_EQ(d.Text(kalvio::ids::sensor_console::kThreshold2Field), std::to_string(unit->Register(1)));
         }),
         script::Menu(kalvio::ids::sensor_console::kStop),
         script::Do([&](ui::Dialog&) { atStop = Received(*unit).size(); }),
         script::Menu(kalvio::ids::sensor_console::kExit)});
    {
        // The inner scope destroys the console before the log is read, so anything sent by closing
        // the link or by the destructor would be counted too.
        CDektaDlg console;
        console.RunModal();
    }
    const auto traffic = Received(*unit);
    EXPECT_EQ(traffic.size(), atStop);  // nothing after the stop, nothing on closing
    // Each matches an empty list as well, so without this check a console that sent nothing would
    // pass.
    ASSERT_FALSE(traffic.empty());
    EXPECT_THAT(traffic, Each(kPoll));
}

TEST_F(DektaOnSimulator, ZeroCorrectionMovesTheCalibrationByTheZeroShift) {
    ASSERT_EQ(unit->Control("concentration 3"), "ok");
    std::vector<std::uint16_t> before;
    // Queued before the dialog opens, because the click on the zero button brings up a question
    // that has to be answered for the correction to go on.
    backend.AnswerNext(platform::MessageAnswer::Ok);
    backend.OnOpen(
        kalvio::ids::sensor_console::kTemplate,
        {script::Menu(kalvio::ids::sensor_console::kStart),
         WaitForText(kalvio::ids::sensor_console::kConcentrationField, "3."), script::Do([&](ui::Dialog&) {
             // Copies registers 0 to 39 while the calibration is still untouched. Later checks
             // take the old value of a register from here and the new one from the unit.
             for (int r = 0; r < 40; ++r) before.push_back(unit->Register(r));
         }),
         script::Click(kalvio::ids::sensor_console::kZeroButton), script::Menu(kalvio::ids::sensor_console::kExit)});
    CDektaDlg console;
    console.RunModal();
    EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>{zero_correction::kQuestion});

    // Reads and writes in order; on a direct line each write copies register 25 to 32 first.
    const int points = before[6];
    // Register 6 holds the number of calibration points. With none, the accesses to registers 8
    // and 9 expected below would make no sense.
    ASSERT_GE(points, 1);
    // The new zero point is taken from the unit as it stands after the correction. The checks then
    // bear on the order of the traffic and on how the other points follow the zero.
    const std::uint16_t a1 = unit->Register(8), a2 = unit->Register(9);
    std::vector<Seen> expected = {{3, 26, 2, {}},       {3, 8, 2, {}}, {3, 25, 1, {}}, {16, 32, 1, {before[25]}},
                                  {16, 8, 2, {a1, a2}}, {3, 6, 2, {}}};
    // The subtraction is done in int, so a zero that went down gives a negative shift: from 100 to
    // 90 it is -10, not a wrapped 16-bit number.
    const int d1 = a1 - before[8], d2 = a2 - before[9];
    // Point 1 is the zero itself and is already in the expected list, so the loop starts at 2.
    for (int k = 2; k <= points; ++k) {
        // Points lie three registers apart from register 8, and the pair to move comes first:
        // point 2 is at 11 and 12, point 3 at 14 and 15.
        const int reg = 8 + 3 * (k - 1);
        // The first value of a point moves by the shift of register 8 and the second by that of
        // register 9; the two shifts are independent.
        const std::uint16_t moved[2] = {zero_correction::Shifted(before[reg], d1),
                                        zero_correction::Shifted(before[reg + 1], d2)};
        expected.push_back({3, reg, 2, {}});
        expected.push_back({3, 25, 1, {}});
        expected.push_back({16, 32, 1, {before[25]}});
        expected.push_back({16, reg, 2, {moved[0], moved[1]}});
        EXPECT_EQ(unit->Register(reg), moved[0]);
        EXPECT_EQ(unit->Register(reg + 1), moved[1]);
    }
    // Polling goes on around the correction, and how many polls fall between its steps depends on
    // timing. They are taken out so that the rest can be compared exactly.
    EXPECT_EQ(WithoutPolls(Received(*unit), 0), expected);
    // Past the last point nothing may change; with 3 points the check starts at register 17.
    // Registers 25 to 32 are left out, since 32 receives the copy of 25 before each write.
    for (int r = 8 + 3 * points; r < 40; ++r)
        if (r < 25 || r > 32) {
            EXPECT_EQ(unit->Register(r), before[r]) << "register " << r;
        }
}

struct DueLineCase : NamedCase {
    const char* interval;  // the stored setting; empty for none
    std::string line;
};

class DektaCalibrationLine : public DektaOnSimulator, public ::testing::WithParamInterface<DueLineCase> {};

TEST_P(DektaCalibrationLine, ShowsTheLastCalibrationAndWhenTheNextIsDue) {
    // Holds the date for as long as the object lives, so it stays in scope until the last check.
    // 19 December 2026 lies after a six-month term from 1 June and before a twelve-month one.
    const FixedDay today({2026, 12, 19});
    // Looks at the first character, so an empty string leaves the setting unwritten; a null
    // pointer is not allowed here.
    if (*GetParam().interval) WriteSettings({{console::kCalibrationIntervalValue, GetParam().interval}});
    // Registers 19, 20 and 21 give the year, month and day of the last calibration, here
    // 01.06.2026. The reply only has to begin with "ok"; more text may follow.
    for (const char* command : {"set 19 2026", "set 20 6", "set 21 1"})
        ASSERT_EQ(unit->Control(command).rfind("ok", 0), 0u);
    backend.OnOpen(kalvio::ids::sensor_console::kTemplate,
                   {script::Menu(kalvio::ids::sensor_console::kStart),
                    WaitForText(kalvio::ids::sensor_console::kCalibrationLine, GetParam().line),
                    script::Menu(kalvio::ids::sensor_console::kExit)});
    CDektaDlg console;
    console.RunModal();
    EXPECT_EQ(console.Text(kalvio::ids::sensor_console::kCalibrationLine), GetParam().line);
}

// Six months from 01.06.2026 is 01.12.2026, already past on the fixed day, while twelve months is
// 01.06.2027, still ahead. "12x" must not be read as 12, so it gives the same line as no setting.
INSTANTIATE_TEST_SUITE_P(
    Intervals, DektaCalibrationLine,
    ::testing::Values(
        DueLineCase{{"SixMonthsUnlessChanged"}, "", "Калибровка АЦП: 01.06.2026, ПРОСРОЧЕНА: срок был 01.12.2026"},
        DueLineCase{{"AYearForThisPlant"}, "12", "Калибровка АЦП: 01.06.2026, следующая до 01.06.2027"},
        DueLineCase{
            {"NoWholeNumberIsSixMonths"}, "12x", "Калибровка АЦП: 01.06.2026, ПРОСРОЧЕНА: срок был 01.12.2026"}),
    kCaseName);

// The unit's own interval, given while the console polls it, is the one its line counts by.
TEST_F(DektaOnSimulator, TheCalibrationLineCountsByTheUnitsOwnInterval) {
    const FixedDay today({2026, 12, 19});
    for (const char* command : {"set 19 2026", "set 20 6", "set 21 1"})
        ASSERT_EQ(unit->Control(command).rfind("ok", 0), 0u);
    // Declared before the script because a step asks its session where the unit is, which needs a
    // running console.
    CDektaDlg console;
    journal::Where where;
    backend.OnOpen(kalvio::ids::sensor_console::kTemplate,
                   {script::Menu(kalvio::ids::sensor_console::kStart),
                    WaitForText(kalvio::ids::sensor_console::kCalibrationLine,
                                "Калибровка АЦП: 01.06.2026, ПРОСРОЧЕНА: срок был 01.12.2026"),
                    script::Do([&console, &where](ui::Dialog&) {
                        where = console.Session().Where();
                        // An ASSERT in a lambda leaves just that step. If the call fails, the
                        // script still goes on to wait for the new line.
                        ASSERT_EQ(journal::UnitTags().SetInterval(where.line, where.unit, 12), 0);
                    }),
                    WaitForText(kalvio::ids::sensor_console::kCalibrationLine,
                                "Калибровка АЦП: 01.06.2026, следующая до 01.06.2027"),
                    script::Menu(kalvio::ids::sensor_console::kExit)});
    console.RunModal();
    EXPECT_EQ(console.Text(kalvio::ids::sensor_console::kCalibrationLine),
              "Калибровка АЦП: 01.06.2026, следующая до 01.06.2027");
    // Replaces the 12 stored above, so that this line and unit do not carry it beyond the test.
    EXPECT_EQ(journal::UnitTags().SetInterval(where.line, where.unit, 0), 0);
}

struct StateLineCase : NamedCase {
    const char* concentration;
    // The thresholds go to registers 0 and 1, and word is the number passed to the simulator's
    // state command.
    int t1, t2, word;
    std::string line;
};

class DektaStateLine : public DektaOnSimulator, public ::testing::WithParamInterface<StateLineCase> {};

TEST_P(DektaStateLine, ShowsTheUnitsStateInWords) {
    const auto c = GetParam();
    for (const std::string& command :
         {"set 0 " + std::to_string(c.t1), "set 1 " + std::to_string(c.t2),
          std::string("concentration ") + c.concentration, "state " + std::to_string(c.word)})
        ASSERT_EQ(unit->Control(command).rfind("ok", 0), 0u) << command;
    // The wait is on the concentration, not on the state line: two cases expect an empty state
    // line, which could match before any poll was answered.
    backend.OnOpen(kalvio::ids::sensor_console::kTemplate,
                   {script::Menu(kalvio::ids::sensor_console::kStart),
                    // The field reads "0." once a snapshot arrived, never the template's "0".
                    WaitForText(kalvio::ids::sensor_console::kConcentrationField,
                                model::ConcentrationText(std::stof(c.concentration))),
                    script::Menu(kalvio::ids::sensor_console::kExit)});
    CDektaDlg console;
    console.RunModal();
    EXPECT_EQ(console.Text(kalvio::ids::sensor_console::kStateLine), c.line);
}

// The spaces are part of the expected text. In the cases below, 30 passes thresholds 20 and 25 and
// gives both phrases; with 20 and 40 it passes the first, and state 1 adds the adjustment phrase.
// 19.7 is not rounded up to 20. State 64 gives an empty line, not the normal one.
const std::string kFirst = "Концентрация превышает первый порог", kApart = ",     ";
// clang-format off
INSTANTIATE_TEST_SUITE_P(Examples, DektaStateLine, ::testing::Values(
    StateLineCase{{"BothThresholds"}, "30", 20, 25, 0, kFirst + kApart + "Концентрация превышает второй порог"},
    StateLineCase{{"FirstAndAdjustment"}, "30", 20, 40, 1, kFirst + kApart + " Режим наладки"},
    StateLineCase{{"JustBelowIsNormal"}, "19.7", 20, 40, 0, "Устройство работает нормально  "},
    StateLineCase{{"NothingSet"}, "0", 0, 0, 0, ""},
    StateLineCase{{"Bit6Alone"}, "1", 20, 40, 64, ""}),
    kCaseName);
// clang-format on

struct FaultCase : NamedCase {
    // Appended to "fault " as a simulator command, with its argument where it has one.
    const char* fault;
    const char* message;
};

class DektaUnitFaults : public DektaOnSimulator, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(DektaUnitFaults, OneMessageThenTheLastValuesStay) {
    ASSERT_EQ(unit->Control("concentration 12.5"), "ok");
    std::size_t polls = 0;
    // The fault is set after 12.5 is shown, so there is a good value to keep. The script then
    // waits until the polling worker has ended by itself, without a stop from the menu.
    backend.OnOpen(
        kalvio::ids::sensor_console::kTemplate,
        {script::Menu(kalvio::ids::sensor_console::kStart),
         WaitForText(kalvio::ids::sensor_console::kConcentrationField, "12.5"), script::Do([&](ui::Dialog&) {
             EXPECT_EQ(unit->Control(std::string("fault ") + GetParam().fault).rfind("ok", 0), 0u);
         }),
         script::WaitUntil([](ui::Dialog& d) { return !static_cast<CDektaDlg&>(d).Polling().WorkerActive(); }),
         script::Do([&](ui::Dialog& d) {
             EXPECT_EQ(d.Text(kalvio::ids::sensor_console::kConcentrationField), "12.5");
             // Stop stays enabled although the worker has ended; losing the unit does not reset
             // the menu.
             EXPECT_TRUE(d.IsMenuItemEnabled(kalvio::ids::sensor_console::kStop));
             polls = Received(*unit).size();
         }),
         script::Menu(kalvio::ids::sensor_console::kExit)});
    CDektaDlg console;
    console.RunModal();
    // Comparing the whole list also proves that there was one message and not one per failed poll.
    // A silent unit is reported differently from one whose reply is damaged or is an exception.
    EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>{GetParam().message});
    // The count was taken after the worker ended, so equality means no retry and nothing sent on
    // closing.
    EXPECT_EQ(Received(*unit).size(), polls);
}

INSTANTIATE_TEST_SUITE_P(Faults, DektaUnitFaults,
                         ::testing::Values(FaultCase{{"Silent"}, "silent", "Устройство не подключено"},
                                           FaultCase{{"Garbage"}, "garbage 40", "Нет связи с устройством"},
                                           FaultCase{{"Exception"}, "exception 2", "Нет связи с устройством"},
                                           FaultCase{{"BadCrc"}, "badcrc", "Нет связи с устройством"}),
                         kCaseName);

// A sensor unit behind a simulated indicator unit, routed as the indicator console does.
struct RouteCase : NamedCase {
    bool tcp;
    // First register of the window through which the indicator shows the routed unit.
    int base;
};

class DektaBehindIndicator : public ConsoleTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(DektaBehindIndicator, PollsTheWindowAndClosesWithOneWhenTheUnitIsLost) {
    const auto c = GetParam();
    auto indicator = Simulator::Indicator({5, 7, 9});
    // The test owns the link and lends the console a raw pointer. Declared after the indicator, it
    // is destroyed before it.
    std::unique_ptr<CConnect> link;
    std::string error;
    if (c.tcp) {
        const int port = indicator->StartTcp("127.0.0.1:0", &error);
        ASSERT_GT(port, 0) << error;
        UseTcpLink(port);
        auto tcp = std::make_unique<CTcpLink>();
        ASSERT_EQ(tcp->Open(), 1);
        link = std::move(tcp);
    } else {
        const std::string path = indicator->StartPty({}, 0, &error);
        ASSERT_FALSE(path.empty()) << error;
        UseSerialLink(path);
        auto serial = std::make_unique<CComPort>();
        ASSERT_EQ(serial->Open(), 1);
        link = std::move(serial);
    }
    // Unit 7 is the second of the three behind the indicator. Its number is written before the
    // route command, so the indicator has it when the command arrives.
    const std::uint16_t id = 7, route = c.tcp ? ind::kCommandRouteTcp : ind::kCommandRouteSerial;
    ASSERT_EQ(link->WriteRegisters(ind::kRouteId, 1, &id), 1);
    ASSERT_EQ(link->WriteRegisters(ind::kCommand, 1, &route), 1);
    ASSERT_EQ(indicator->Control("unit 7 concentration 21.5"), "ok");
    // Clears the log after routing; otherwise the two writes above would fail the check that the
    // traffic consists of polls.
    ASSERT_EQ(indicator->Control("log clear"), "ok");
    // Moves the polled block from register 0 to the window, and has to be set before the console
    // starts polling.
    RegisterBase = c.base;

    // The script has no start and no exit step: in routed mode the console polls by itself, and
    // pulling the unit is what ends RunModal.
    backend.OnOpen(kalvio::ids::sensor_console::kTemplate,
                   {script::WaitUntil([](ui::Dialog& d) {
                        return d.Text(kalvio::ids::sensor_console::kConcentrationField) == "21.5";
                    }),
                    script::Do([&](ui::Dialog&) { EXPECT_EQ(indicator->Control("unit 7 unplug"), "ok"); })});
    CDektaDlg console(kalvio::link::kRoutedMode);
    console.SetLink(link.get());
    console.SetUnitNumber(id);
    EXPECT_EQ(console.RunModal(), 1);

    const auto traffic = Received(*indicator, c.tcp);
    ASSERT_FALSE(traffic.empty());
    EXPECT_THAT(traffic, Each(Seen{3, c.base, 32, {}}));
    // The console closes its dialog but leaves the borrowed link open for its owner, which closes
    // it at the end.
    EXPECT_EQ(link->IsOpen(), 1);
    // A serial link says why the unit was lost; a TCP link reports nothing itself.
    if (c.tcp) {
        EXPECT_THAT(backend.MessageTexts(), IsEmpty());
    }
    link->Close();
}

INSTANTIATE_TEST_SUITE_P(Windows, DektaBehindIndicator,
                         ::testing::Values(RouteCase{{"Serial800"}, false, 800}, RouteCase{{"Tcp1200"}, true, 1200}),
                         kCaseName);

}  // namespace
}  // namespace kalvio::test
