// "Поиск устройств" against a simulated line: what it shows, and what it stores.
#include "ConsoleFixture.h"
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

class ScanDlgTest : public ConsoleTest {
protected:
    void Serve(std::initializer_list<sim::SharedLine::Unit> units) {
        for (const auto& unit : units) ASSERT_TRUE(line_.Add(unit));
        path_ = line_.StartPty();
        ASSERT_FALSE(path_.empty());
        WriteSettings({{"PortName", path_}, {"BaudRate", "19200"}, {"NumberDevice", "1"}, {"TypeConnect", "2"}});
    }
    static std::optional<std::string> Stored(const char* name) {
        return platform::RegistryKey(kSettingsKeyName).Read(name, kPortNameChars + 1);
    }
    static ui::Step RowsShown(int rows) {
        return script::WaitUntil([rows](ui::Dialog& d) { return d.RowCount(id::kList) >= rows; });
    }
    static ui::Step ScanEnded() {
        return script::WaitUntil([](ui::Dialog& d) { return d.IsEnabled(id::kStart); });
    }

    sim::SharedLine line_;
    std::string path_;
};

TEST_F(ScanDlgTest, StoresTheChosenUnitsAddressSpeedAndPortAsTheConnectionDialogDoes) {
    Serve({{sim::Simulator::Kind::Sensor, 3, 19200}});
    backend.OnOpen(id::kTemplate, {script::Click(id::kStart), RowsShown(1), script::Click(id::kStop), ScanEnded(),
                                   script::Select(id::kList, 0), script::Click(id::kUse)});
    CScanDlg dialog;
    EXPECT_EQ(dialog.RunModal(), ui::kIdOk);
    EXPECT_THAT(backend.MessageTexts(), IsEmpty());
    EXPECT_EQ(dialog.Cell(id::kList, 0, 0), "3");
    EXPECT_EQ(dialog.Cell(id::kList, 0, 1), "19200");
    EXPECT_EQ(dialog.Cell(id::kList, 0, 2), "сенсорный блок");
    EXPECT_EQ(dialog.Text(id::kStatus).rfind("Поиск остановлен", 0), 0u) << dialog.Text(id::kStatus);
    EXPECT_EQ(Stored("PortName"), path_);
    EXPECT_EQ(Stored("BaudRate"), "19200");
    EXPECT_EQ(Stored("NumberDevice"), "3");
    EXPECT_EQ(Stored("TypeConnect"), "1");
}

TEST_F(ScanDlgTest, StoresNothingWithoutASoundUnitChosen) {
    Serve({{sim::Simulator::Kind::Sensor, 2, 19200}});
    line_.UnitAt(0).Control("fault badcrc");
    backend.OnOpen(id::kTemplate,
                   {script::Click(id::kUse), script::Click(id::kStart), RowsShown(1), script::Click(id::kStop),
                    ScanEnded(), script::Select(id::kList, 0), script::Click(id::kUse), script::Escape()});
    CScanDlg dialog;
    EXPECT_EQ(dialog.RunModal(), ui::kIdCancel);
    EXPECT_THAT(backend.MessageTexts(), ElementsAre(CScanDlg::kChooseUnit, CScanDlg::kDoubtfulUnit));
    EXPECT_EQ(Stored("NumberDevice"), "1");
    EXPECT_EQ(Stored("TypeConnect"), "2");
}

TEST_F(ScanDlgTest, ClosingWhileItScansEndsTheScanAndStoresNothing) {
    Serve({});
    backend.OnOpen(id::kTemplate, {script::Click(id::kStart), script::Escape()});
    CScanDlg dialog;
    EXPECT_EQ(dialog.RunModal(), ui::kIdCancel);
    EXPECT_THAT(backend.Errors(), IsEmpty());
    EXPECT_EQ(Stored("PortName"), path_);
    EXPECT_EQ(Stored("TypeConnect"), "2");
}

TEST_F(ScanDlgTest, APortThatIsNotThereIsSaidAsTheLinkSaysItAndNoPortIsAskedFor) {
    Serve({});
    backend.OnOpen(id::kTemplate, {script::Type(id::kPortField, ""), script::Click(id::kStart),
                                   script::Type(id::kPortField, "/nonexistent/ttyKALVIO"), script::Click(id::kStart),
                                   ScanEnded(), script::Escape()});
    CScanDlg dialog;
    dialog.RunModal();
    EXPECT_THAT(backend.MessageTexts(),
                ElementsAre(CScanDlg::kNoPort, link_text::PortMissing("/nonexistent/ttyKALVIO")));
    EXPECT_EQ(dialog.Text(id::kStatus), "Поиск не выполнен");
}

}  // namespace
}  // namespace kalvio::test
