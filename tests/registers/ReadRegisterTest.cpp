// The register reader: its rules, its names and its reading against the simulator.
#include <set>

#include "BrowserFixture.h"
#include "NamedCase.h"
#include "SimTraffic.h"
#include "link/ComPort.h"
#include "link/TcpLink.h"
#include "registers/ReadRegister.h"
#include "registers/RegisterNames.h"
#include "resources/ids/RegisterReaderIds.h"
#include "resources/ids/RegisterWriterIds.h"

namespace kalvio::test {

using namespace link;
using registers::CReadRegister;
namespace {

using namespace std::chrono_literals;
using sim::Simulator;
using ::testing::Each;
using ::testing::IsEmpty;
using namespace ids::register_reader;
namespace script = ui::script;

// Line i reads "name i", so a name in the list shows which line of the file it came from: a run
// starting at 30 must have "name 30" in its first row.
std::string Lines(int n) {
    std::string out;
    for (int i = 1; i <= n; ++i) out += "name " + std::to_string(i) + "\r\n";
    return out;
}

// Only fills in the two fields; the click on kRead is a separate step. The texts are captured by
// value because the step runs later, inside RunModal, when these parameters are gone.
ui::Step ReadRun(std::string start, std::string count) {
    return script::Do([start, count](ui::Dialog& d) {
        d.UserTyped(kFirstField, start);
        d.UserTyped(kCountField, count);
    });
}

// Column 2 holds the reading and stays empty until a reply has filled it. Rows count from 0, so
// waiting for row 9 waits for the last register of a run of ten.
ui::Step WaitForValue(int row) {
    return script::WaitUntil([row](ui::Dialog& d) { return !d.Cell(kList, row, 2).empty(); });
}

class ReaderTest : public BrowserTest {
protected:
    // Enough names for the longest runs the rules accept, where start plus count may reach 40 on
    // the sensor unit and 1350 on the indicator unit. Tests that need other contents overwrite or
    // remove these files before calling Run.
    ReaderTest() {
        WriteNames("RegValue.txt", Lines(40));
        WriteNames("RegValueBI.txt", Lines(1350));
    }
    // Runs the reader on `link` with the steps given, then "Выход".
    void Run(CConnect* link, int mode, std::vector<ui::Step> steps) {
        // The closing click goes last so that the modal loop ends by itself once the test's steps
        // are through. The whole script must be with the backend before RunModal opens the dialog.
        steps.push_back(script::Click(kExit));
        backend.OnOpen(kTemplate, steps);
        CReadRegister reader(link, mode);
        reader.nameFolders = {names};
        EXPECT_EQ(reader.RunModal(), 0);
        // The cells are copied after the dialog has closed, because the reader is local to this
        // method and the tests look at the result only after it returns.
        rows.clear();
        for (int r = 0; r < reader.RowCount(kList); ++r)
            rows.push_back({reader.Cell(kList, r, 0), reader.Cell(kList, r, 1), reader.Cell(kList, r, 2)});
    }
    std::vector<std::vector<std::string>> rows;
};

TEST_F(ReaderTest, OpensWithItsColumnsAndFields) {
    backend.OnOpen(kTemplate, {script::Do([](ui::Dialog& d) {
                                   EXPECT_EQ(d.Text(kFirstField), "1");
                                   EXPECT_EQ(d.Text(kCountField), "10");
                                   EXPECT_EQ(d.Focus(), kFirstField);
                                   // The widths are an eighth, five eighths and a quarter of the
                                   // list, each rounded down on its own. The middle one multiplies
                                   // before dividing: a list 203 wide gives 25, 126 and 50, which
                                   // leaves 2 pixels over.
                                   const int w = d.ControlRect(kList).Width();
                                   EXPECT_EQ(d.Columns(kList),
                                             (std::vector<ui::ListColumn>{{"Номер регистра", w / 8},
                                                                          {"Название регистра", 5 * w / 8},
                                                                          {"Значение", w / 4}}));
                               }),
                               script::Click(kExit)});
    CReadRegister reader(nullptr, kDirectMode);
    EXPECT_EQ(reader.RunModal(), 0);
}

struct RuleCase : NamedCase {
    int mode;
    // Kept as text because that is what the user types, and some cases are no number or do not fit
    // an int. Cut to 32 bits, 4294967297 would become 1 and 4294967306 would become 10, and both
    // would then pass as ordinary input.
    const char* start;
    const char* count;
    const char* message;  // nullptr: read
};

class ReaderRules : public ReaderTest, public ::testing::WithParamInterface<RuleCase> {};

// No link is needed here: an accepted run lists its register numbers and names even without one,
// and a refused run must leave the list empty.
TEST_P(ReaderRules, CheckTheRunInTheirOrder) {
    const auto c = GetParam();
    Run(nullptr, c.mode, {ReadRun(c.start, c.count), script::Click(kRead)});
    if (c.message) {
        // Exactly one message is expected even when both fields are wrong. Start 0 with count 999
        // reports only the start, which fixes the order of the checks.
        EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_THAT(rows, IsEmpty());
    } else {
        EXPECT_THAT(backend.MessageTexts(), IsEmpty());
        // Converting with stoi cannot throw here, since the cases with text or oversized numbers
        // all expect a message and take the other branch.
        const int start = std::stoi(c.start), count = std::stoi(c.count);
        ASSERT_EQ(static_cast<int>(rows.size()), count);
        EXPECT_EQ(rows.front()[0], c.start);
        EXPECT_EQ(rows.front()[1], "name " + std::string(c.start));
        // The last row is start + count - 1, so 1300 and 50 end at register 1349.
        EXPECT_EQ(rows.back()[0], std::to_string(start + count - 1));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ReaderRules, ::testing::Values(
    RuleCase{{"StartZeroBeforeTheCount"}, kDirectMode, "0", "999", CReadRegister::kStartBelowOne},
    RuleCase{{"StartNotANumber"}, kDirectMode, "abc", "1", CReadRegister::kStartBelowOne},
    RuleCase{{"StartNegative"}, kRoutedMode, "-5", "1", CReadRegister::kStartBelowOne},
    RuleCase{{"StartPastTheSensorUnit"}, kDirectMode, "41", "1", CReadRegister::kNoSuchRegister},
    RuleCase{{"StartThatWouldWrapToOne"}, kIndicatorMode, "4294967297", "1", CReadRegister::kNoSuchRegister},
    RuleCase{{"CountZero"}, kDirectMode, "1", "0", CReadRegister::kCountBelowOne},
    RuleCase{{"SensorCount41"}, kDirectMode, "1", "41", CReadRegister::kTooMany},
    RuleCase{{"IndicatorCount128"}, kIndicatorMode, "1", "128", CReadRegister::kTooMany},
    RuleCase{{"CountThatWouldWrapToTen"}, kIndicatorMode, "1", "4294967306", CReadRegister::kTooMany},
    // The run's end is compared as start + count: browser register 40 is never read.
    RuleCase{{"Sensor31And10"}, kDirectMode, "31", "10", CReadRegister::kRunOutside},
    RuleCase{{"SensorAllForty"}, kNewUnitMode, "1", "40", CReadRegister::kRunOutside},
    RuleCase{{"IndicatorPastTheEnd"}, kIndicatorMode, "1301", "50", CReadRegister::kRunOutside},
    RuleCase{{"Sensor30And10"}, kDirectMode, "30", "10", nullptr},
    RuleCase{{"SensorDefaults"}, kRoutedMode, "1", "10", nullptr},
    RuleCase{{"Indicator127"}, kIndicatorMode, "1", "127", nullptr},
    RuleCase{{"IndicatorUpToTheEnd"}, kIndicatorMode, "1300", "50", nullptr}),
    kCaseName);
// clang-format on

TEST_F(ReaderTest, ARefusedPressLeavesTheListAsItWas) {
    // The first press lists the default run of ten registers from 1. The second is refused, so the
    // rows must not be cleared until the new input has passed the checks.
    Run(nullptr, kDirectMode, {script::Click(kRead), ReadRun("0", "10"), script::Click(kRead)});
    EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>{CReadRegister::kStartBelowOne});
    EXPECT_EQ(rows.size(), 10u);
}

TEST_F(ReaderTest, AShortNamesFileLeavesTheLaterNamesEmpty) {
    WriteNames("RegValue.txt", Lines(5));
    Run(nullptr, kDirectMode, {script::Click(kRead)});
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[4][1], "name 5");
    for (int r = 5; r < 10; ++r) EXPECT_EQ(rows[r][1], "") << r;
}

TEST_F(ReaderTest, NamesInTheCyrillicCodePageWithBadBytesAndLongLinesStillList) {
    // Three lines with different trouble: a plain LF end, a line far over the length limit, and
    // two bytes that the code page leaves undefined, each of which becomes a replacement
    // character.
    WriteNames("RegValueBI.txt", "\xCF\xEE\xF0\xF2\n" + std::string(100'000, '\xE0') + "\n\x98\x98\r\n");
    Run(nullptr, kIndicatorMode, {ReadRun("1", "3"), script::Click(kRead)});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][1], "Порт");
    // The limit counts bytes of the file before decoding, so the UTF-8 text in the list can be
    // longer than the limit itself.
    EXPECT_EQ(rows[1][1].size(), 2 * registers::kMaxNameBytes);  // "а" is two bytes in UTF-8
    EXPECT_EQ(rows[2][1], "\uFFFD\uFFFD");
}

// The reader against a simulated unit, with its traffic in the simulator's log.
class ReaderOnSimulator : public ReaderTest, protected SimulatedUnit {
protected:
    // Counts the requests that have reached the unit, whether answered or not, so a script can act
    // while a reply is still outstanding.
    ui::Step WaitForRequests(std::size_t n) {
        return script::WaitUntil([this, n](ui::Dialog&) { return Received(*unit, false).size() >= n; });
    }
};

TEST_F(ReaderOnSimulator, ReadsTheSensorUnitWithTheShippedNames) {
    UseShippedNames("RegValue.txt");
    Serve(Simulator::Sensor(1), false, kDirectMode);
    Run(link.get(), kDirectMode, {script::Click(kRead), WaitForValue(9)});
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0][1], "Порог 1, % НКПР");
    EXPECT_EQ(rows[2][1], "Адрес блока");
    // The list numbers registers from 1 and the protocol from 0, so the row for register 1 shows
    // the unit's register 0.
    EXPECT_EQ(rows[0][2], std::to_string(unit->Register(0)));
    EXPECT_EQ(rows[2][2], "1");
    // The reader repeats its request until it is closed, and how often depends on timing, so each
    // request is checked instead of their number. Each also holds for an empty log, but the wait
    // for row 9 has already proved that at least one read was answered.
    EXPECT_THAT(Received(*unit), Each(Seen{3, 0, 10, {}}));
}

class ReaderOfTheIndicatorUnit : public ReaderOnSimulator, public ::testing::WithParamInterface<bool> {};

TEST_P(ReaderOfTheIndicatorUnit, Reads127RegistersInOneRequest) {
    Serve(Simulator::Indicator({5, 7, 9}), GetParam());
    // Row 126 is the last of the 127, so all the values compared below have arrived by then.
    Run(link.get(), kIndicatorMode, {ReadRun("1", "127"), script::Click(kRead), WaitForValue(126)});
    ASSERT_EQ(rows.size(), 127u);
    EXPECT_EQ(rows[4][2], "4");     // entries: 5, 7, 9 and 25
    EXPECT_EQ(rows[100][2], "5");   // the first entry's ID
    EXPECT_EQ(rows[9][2], "3456");  // TCP port
    EXPECT_THAT(Received(*unit, GetParam()), Each(Seen{3, 0, 127, {}}));
}

INSTANTIATE_TEST_SUITE_P(Transports, ReaderOfTheIndicatorUnit, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Tcp" : "Rtu"); });

class ReaderBehindTheIndicatorUnit : public ReaderOnSimulator, public ::testing::WithParamInterface<bool> {};

TEST_P(ReaderBehindTheIndicatorUnit, ReadsAtTheRegisterBaseOfTheLink) {
    const bool tcp = GetParam();
    Serve(Simulator::Indicator({5, 7, 9}), tcp);
    const std::uint16_t id = 7;
    // Sets up the route before the reader starts: first the ID of the unit to reach, then the
    // command that opens the route for the transport in use.
    ASSERT_EQ(link->WriteRegisters(model::indicator::kRouteId, 1, &id), 1);
    ASSERT_EQ(link->WriteRegister21(tcp ? model::indicator::kCommandRouteTcp : model::indicator::kCommandRouteSerial),
              1);
    const int base = tcp ? model::indicator::kRouteWindowTcp : model::indicator::kRouteWindowSerial;
    // A global that moves the reader's addresses into the route window, which lies elsewhere for
    // TCP than for the serial line. The fixture's destructor puts it back to 0, so later tests
    // start without an offset.
    RegisterBase = base;
    // The two set-up writes must leave the log, or the check that each request is a read at the
    // base would fail on them.
    unit->Log().Clear();
    Run(link.get(), kRoutedMode, {script::Click(kRead), WaitForValue(0)});
    EXPECT_EQ(rows[2][2], "7");  // the routed unit's own address
    EXPECT_EQ(rows[0][2], std::to_string(unit->Register(0, 7)));
    EXPECT_THAT(Received(*unit, tcp), Each(Seen{3, base, 10, {}}));
}

INSTANTIATE_TEST_SUITE_P(Transports, ReaderBehindTheIndicatorUnit, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Tcp" : "Rtu"); });

TEST_F(ReaderOnSimulator, WithoutTheNamesFileNothingIsRead) {
    std::filesystem::remove(names / "RegValue.txt");
    Serve(Simulator::Sensor(1), false, kDirectMode);
    // The pause gives a read that was wrongly started time to show up in the unit's log before the
    // reader is closed.
    Run(link.get(), kDirectMode,
        {script::Click(kRead), script::Do([](ui::Dialog&) { std::this_thread::sleep_for(300ms); })});
    EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>{CReadRegister::kNoNamesFile});
    EXPECT_THAT(rows, IsEmpty());
    EXPECT_THAT(Received(*unit), IsEmpty());
}

TEST_F(ReaderOnSimulator, AReadingOfTheOldRunNeverLandsInTheNewRows) {
    Serve(Simulator::Sensor(1), false, kDirectMode);
    // The two runs begin with different values: 7 in register 0 for the old run, 2031 in register
    // 19 for the new one, which the list calls register 20. The slowed replies keep the old read
    // under way while the second run is started.
    ASSERT_EQ(unit->Control("set 0 7").rfind("ok", 0), 0u);
    ASSERT_EQ(unit->Control("set 19 2031").rfind("ok", 0), 0u);
    ASSERT_EQ(unit->Control("fault slow 400").rfind("ok", 0), 0u);
    std::set<std::string> seen;
    Run(link.get(), kDirectMode,
        {script::Click(kRead), WaitForRequests(1), ReadRun("20", "5"), script::Click(kRead),
         script::WaitUntil(
             [&](ui::Dialog& d) {
                 // Looks at the first row on each check of the wait, not just at the end, so a 7
                 // that appeared briefly before being overwritten would still be caught.
                 if (!d.Cell(kList, 0, 2).empty()) seen.insert(d.Cell(kList, 0, 2));
                 return Received(*unit).size() >= 3;
             },
             5s)});
    EXPECT_EQ(seen, std::set<std::string>{"2031"});
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0][0], "20");
    const auto traffic = Received(*unit);
    // The old run asks for ten registers at 0 and the new one for five at 19, because start 20 is
    // sent as address 19.
    EXPECT_EQ(traffic.front(), (Seen{3, 0, 10, {}}));
    EXPECT_EQ(traffic.back(), (Seen{3, 19, 5, {}}));
}

TEST_F(ReaderOnSimulator, ExitEndsTheReaderDuringASlowRead) {
    Serve(Simulator::Sensor(1), false, kDirectMode);
    ASSERT_EQ(unit->Control("fault slow 1500").rfind("ok", 0), 0u);
    // The exit click that Run appends comes while the only request is still waiting for its slowed
    // reply, so closing has to work with a read in progress.
    Run(link.get(), kDirectMode, {script::Click(kRead), WaitForRequests(1)});
    EXPECT_EQ(Received(*unit).size(), 1u);  // nothing more once closed
}

TEST_F(ReaderOnSimulator, ExitRightAfterTheFirstReadEnds) {
    Serve(Simulator::Sensor(1), false, kDirectMode);
    Run(link.get(), kDirectMode, {script::Click(kRead)});
    // The exit may come before the first request has gone out or just after it, so both none and
    // one are right.
    EXPECT_LE(Received(*unit).size(), 1u);
}

TEST_F(ReaderOnSimulator, TheWriterOpensWhileReadingGoesOn) {
    Serve(Simulator::Sensor(1), false, kDirectMode);
    // The writer's script is registered up front because its dialog opens from within the reader's
    // own script, at the click on kWrite. Its Exit button being enabled again is the sign that the
    // write has finished.
    backend.OnOpen(ids::register_writer::kTemplate,
                   {script::Type(ids::register_writer::kValueField, "9"), script::Click(ids::register_writer::kWrite),
                    script::WaitUntil([](ui::Dialog& d) { return d.IsEnabled(ids::register_writer::kExit); }),
                    script::Click(ids::register_writer::kExit)});
    // The wait for row 0 before opening the writer proves that reading had begun. The wait for "9"
    // afterwards succeeds only if the reader goes on polling and picks up the value just written.
    Run(link.get(), kDirectMode,
        {script::Click(kRead), WaitForValue(0), script::Click(kWrite),
         script::WaitUntil([](ui::Dialog& d) { return d.Cell(kList, 0, 2) == "9"; })});
    EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>{"Данные записаны"});
    EXPECT_EQ(unit->Register(0), 9);
}

}  // namespace
}  // namespace kalvio::test
