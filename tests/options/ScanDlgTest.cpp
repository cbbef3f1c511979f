// "Поиск устройств" against a simulated line: what it shows, and what it stores.
#include "ConsoleFixture.h"
#include "NamedCase.h"
#include "link/LinkMessages.h"
#include "options/ScanDlg.h"
#include "resources/ids/LineScanIds.h"
#include "sim/SharedLine.h"

namespace kalvio::test {

using namespace link;
using namespace kalvio::options;
namespace {

namespace script = ui::script;
namespace id = kalvio::ids::line_scan;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A test calls Serve first, then gives the user's steps to backend.OnOpen, and only then calls
// RunModal, which plays them. The dialog is a local of the test body, so it is gone before line_
// is.
class ScanDlgTest : public ConsoleTest {
protected:
    // Puts the units on the line, opens its pseudo-terminal and writes the settings the dialog
    // starts from. A failed ASSERT here leaves only this helper, not the test that called it.
    void Serve(std::initializer_list<sim::SharedLine::Unit> units, const std::string& storedBaud = "19200") {
        for (const auto& unit : units) ASSERT_TRUE(line_.Add(unit));
        path_ = line_.StartPty();
        ASSERT_FALSE(path_.empty());
        // NumberDevice 1 and TypeConnect 2 differ from what a successful choice stores (an address
        // of 3 or 4, and type 1), so a test can tell "stored" from "left alone". Keep new units
        // off address 1 for the same reason.
        WriteSettings({{"PortName", path_}, {"BaudRate", storedBaud}, {"NumberDevice", "1"}, {"TypeConnect", "2"}});
    }
    // Reads the settings key afresh, so the tests compare what was really written and not what the
    // dialog still holds.
    static std::optional<std::string> Stored(const char* name) {
        return platform::RegistryKey(kSettingsKeyName).Read(name, kPortNameChars + 1);
    }
    // At least this many rows, since a running scan may add another between two checks.
    static ui::Step RowsShown(int rows) {
        return script::WaitUntil([rows](ui::Dialog& d) { return d.RowCount(id::kList) >= rows; });
    }
    // Start being enabled again is the sign that the scan is over. It is enabled before the first
    // scan too, so this step means something only after a click on Start.
    static ui::Step ScanEnded() {
        return script::WaitUntil([](ui::Dialog& d) { return d.IsEnabled(id::kStart); });
    }

    sim::SharedLine line_;
    std::string path_;
};

// The stored speed is text, as the settings keep it; the unit's is a number, as the simulator
// takes it.
struct FoundAt : NamedCase {
    std::string storedBaud;
    int unitBaud;
};

class ScanDlgStores : public ScanDlgTest, public ::testing::WithParamInterface<FoundAt> {};

// The speed stored is the one the unit answered at, not the one the settings held.
TEST_P(ScanDlgStores, TheChosenUnitsAddressSpeedAndPortAsTheConnectionDialogDoes) {
    const FoundAt& c = GetParam();
    Serve({{sim::Simulator::Kind::Sensor, 3, c.unitBaud}}, c.storedBaud);
    // Stop is clicked at the first row, so the test need not sit through the remaining speeds. The
    // row is chosen only after the scan has ended, because Use stays greyed while it runs.
    backend.OnOpen(id::kTemplate, {script::Click(id::kStart), RowsShown(1), script::Click(id::kStop), ScanEnded(),
                                   script::Select(id::kList, 0), script::Click(id::kUse)});
    CScanDlg dialog(scan::UnitKind::Sensor);
    EXPECT_EQ(dialog.RunModal(), ui::kIdOk);
    EXPECT_THAT(backend.MessageTexts(), IsEmpty());
    EXPECT_EQ(dialog.Cell(id::kList, 0, 0), "3");
    EXPECT_EQ(dialog.Cell(id::kList, 0, 1), std::to_string(c.unitBaud));
    EXPECT_EQ(dialog.Cell(id::kList, 0, 2), "сенсорный блок");
    // rfind with position 0 is a prefix test: the status may go on after these words.
    EXPECT_EQ(dialog.Text(id::kStatus).rfind("Поиск остановлен", 0), 0u) << dialog.Text(id::kStatus);
    EXPECT_EQ(Stored("PortName"), path_);
    // In the second case the settings held 19200 and the unit answered at 9600, so "9600" must
    // replace "19200"; a dialog that kept the old speed would pass the first case and fail here.
    EXPECT_EQ(Stored("BaudRate"), std::to_string(c.unitBaud));
    EXPECT_EQ(Stored("NumberDevice"), "3");
    EXPECT_EQ(Stored("TypeConnect"), "1");
}

INSTANTIATE_TEST_SUITE_P(Speeds, ScanDlgStores,
                         ::testing::Values(FoundAt{{"AtTheStoredSpeed"}, "19200", 19200},
                                           FoundAt{{"AtAnotherSpeedThanTheStoredOne"}, "19200", 9600}),
                         kCaseName);

// One pairing of console and unit: whether the question comes, how it is answered, and whether the
// unit ends up in the settings.
struct KindCase : NamedCase {
    scan::UnitKind console;
    sim::Simulator::Kind unit;
    platform::MessageAnswer answer;  // to the question, when there is one
    bool asked;
    bool stored;
};

class ScanDlgKinds : public ScanDlgTest, public ::testing::WithParamInterface<KindCase> {};

// A console left with a unit of the other kind says "Устройство не сконфигурировано":
// the user is told what was found and decides.
TEST_P(ScanDlgKinds, AskBeforeStoringAUnitOfAnotherKindThanTheConsoles) {
    const KindCase& c = GetParam();
    Serve({{c.unit, 4, 19200}});
    // Queued before the dialog runs, since the question comes up inside RunModal.
    backend.AnswerNext(c.answer);
    std::vector<ui::Step> steps{script::Click(id::kStart),    RowsShown(1),
                                script::Click(id::kStop),     ScanEnded(),
                                script::Select(id::kList, 0), script::Click(id::kUse)};
    // A declined question leaves the dialog open, so Escape has to end RunModal. After a stored
    // unit Use has already closed it with kIdOk.
    if (!c.stored) steps.push_back(script::Escape());
    backend.OnOpen(id::kTemplate, steps);
    CScanDlg dialog(c.console);
    EXPECT_EQ(dialog.RunModal(), c.stored ? ui::kIdOk : ui::kIdCancel);
    scan::Found found;
    // Only the kind is filled in, so the expected question rests on that alone. If its text comes
    // to quote the address or the speed, they must be set here as well.
    found.kind = c.unit == sim::Simulator::Kind::Sensor ? scan::UnitKind::Sensor : scan::UnitKind::Indicator;
    if (c.asked)
        EXPECT_THAT(backend.MessageTexts(), ElementsAre(CScanDlg::OtherKindQuestion(found, c.console)));
    else
        EXPECT_THAT(backend.MessageTexts(), IsEmpty());
    EXPECT_EQ(Stored("NumberDevice"), c.stored ? "4" : "1");
    EXPECT_EQ(Stored("TypeConnect"), c.stored ? "1" : "2");
}

// The last case queues Cancel although no question is due: were one asked for a unit of the
// console's own kind, nothing would be stored and the test would fail.
INSTANTIATE_TEST_SUITE_P(Consoles, ScanDlgKinds,
                         ::testing::Values(KindCase{{"IndicatorConsoleSensorUnitKept"},
                                                    scan::UnitKind::Indicator,
                                                    sim::Simulator::Kind::Sensor,
                                                    platform::MessageAnswer::Cancel,
                                                    true,
                                                    false},
                                           KindCase{{"IndicatorConsoleSensorUnitStored"},
                                                    scan::UnitKind::Indicator,
                                                    sim::Simulator::Kind::Sensor,
                                                    platform::MessageAnswer::Ok,
                                                    true,
                                                    true},
                                           KindCase{{"SensorConsoleIndicatorUnitKept"},
                                                    scan::UnitKind::Sensor,
                                                    sim::Simulator::Kind::Indicator,
                                                    platform::MessageAnswer::Cancel,
                                                    true,
                                                    false},
                                           KindCase{{"IndicatorConsoleIndicatorUnit"},
                                                    scan::UnitKind::Indicator,
                                                    sim::Simulator::Kind::Indicator,
                                                    platform::MessageAnswer::Cancel,
                                                    false,
                                                    true}),
                         kCaseName);

TEST_F(ScanDlgTest, StoresNothingWithoutASoundUnitChosen) {
    Serve({{sim::Simulator::Kind::Sensor, 2, 19200}});
    line_.UnitAt(0).Control("fault badcrc");
    // Use is clicked twice for two refusals: first with no row to choose, then on the row of a
    // unit whose replies carry a bad checksum. Such a unit is still listed. Neither refusal closes
    // the dialog, hence the Escape.
    backend.OnOpen(id::kTemplate,
                   {script::Click(id::kUse), script::Click(id::kStart), RowsShown(1), script::Click(id::kStop),
                    ScanEnded(), script::Select(id::kList, 0), script::Click(id::kUse), script::Escape()});
    CScanDlg dialog(scan::UnitKind::Sensor);
    EXPECT_EQ(dialog.RunModal(), ui::kIdCancel);
    EXPECT_THAT(backend.MessageTexts(), ElementsAre(CScanDlg::kChooseUnit, CScanDlg::kDoubtfulUnit));
    EXPECT_EQ(Stored("NumberDevice"), "1");
    EXPECT_EQ(Stored("TypeConnect"), "2");
}

// With no units on the line there is nothing to find, and Escape follows Start with no wait
// between. PortName held path_ from the beginning, so that check shows it was not lost, while
// TypeConnect still at 2 shows that nothing was stored.
TEST_F(ScanDlgTest, ClosingWhileItScansEndsTheScanAndStoresNothing) {
    Serve({});
    backend.OnOpen(id::kTemplate, {script::Click(id::kStart), script::Escape()});
    CScanDlg dialog(scan::UnitKind::Sensor);
    EXPECT_EQ(dialog.RunModal(), ui::kIdCancel);
    EXPECT_THAT(backend.Errors(), IsEmpty());
    EXPECT_EQ(Stored("PortName"), path_);
    EXPECT_EQ(Stored("TypeConnect"), "2");
}

TEST_F(ScanDlgTest, APortThatIsNotThereIsSaidAsTheLinkSaysItAndNoPortIsAskedFor) {
    Serve({});
    // The empty name is refused without a scan, so the next step follows directly. The missing
    // port is waited for with ScanEnded, so that its message is in before Escape.
    backend.OnOpen(id::kTemplate, {script::Type(id::kPortField, ""), script::Click(id::kStart),
                                   script::Type(id::kPortField, "/nonexistent/ttyKALVIO"), script::Click(id::kStart),
                                   ScanEnded(), script::Escape()});
    CScanDlg dialog(scan::UnitKind::Sensor);
    dialog.RunModal();
    // ElementsAre also fixes the order and the number: one message for each click on Start.
    EXPECT_THAT(backend.MessageTexts(),
                ElementsAre(CScanDlg::kNoPort, link_text::PortMissing("/nonexistent/ttyKALVIO")));
    EXPECT_EQ(dialog.Text(id::kStatus), "Поиск не выполнен");
}

}  // namespace
}  // namespace kalvio::test
