#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ConsoleFixture.h"
#include "NamedCase.h"
#include "options/ConnectDlg.h"

namespace kalvio::test {
namespace {

namespace script = ui::script;
using ::testing::IsEmpty;

class ConnectDlgTest : public ConsoleTest {
protected:
    ConnectDlgTest() {
        WriteSettings({{"PortName", "COM3"}, {"BaudRate", "9600"}, {"NumberDevice", "7"}, {"ScanRate", "1000"},
                       {"TypeConnect", "2"}, {"AddressIP", "127.0.0.1"}, {"PortEthernet", "3456"}});
    }
    static std::optional<std::string> Stored(const char* name) {
        return platform::RegistryKey(kSettingsKeyName).Read(name, 20);
    }
};

struct RangeCase : NamedCase {
    int field;
    const char* text;
    const char* message;  // nullptr: accepted
};

class ConnectRanges : public ConnectDlgTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ConnectRanges, RefuseNumbersOutsideTheirRangeWhateverTheLayout) {
    const auto c = GetParam();
    std::vector<ui::Step> steps = {script::Click(CConnectDlg::kComRadio),
                                   script::Do([&](ui::Dialog& d) { d.SetText(c.field, c.text); }),
                                   script::Click(CConnectDlg::kApply)};
    if (c.message) steps.push_back(script::Escape());
    backend.OnOpen(CConnectDlg::kTemplate, steps);
    CConnectDlg dialog;
    const int result = dialog.RunModal();
    if (c.message) {
        EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(result, ui::kIdCancel);
        EXPECT_EQ(dialog.Text(c.field), c.text);  // the typed text stays
        EXPECT_EQ(Stored("TypeConnect"), "2");
    } else {
        EXPECT_THAT(backend.MessageTexts(), IsEmpty());
        EXPECT_EQ(result, ui::kIdOk);
        EXPECT_EQ(Stored("TypeConnect"), "1");
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ConnectRanges, ::testing::Values(
    RangeCase{{"Unit0"}, CConnectDlg::kUnitField, "0", CConnectDlg::kBadUnit},
    RangeCase{{"Unit256"}, CConnectDlg::kUnitField, "256", CConnectDlg::kBadUnit},
    RangeCase{{"UnitLetters"}, CConnectDlg::kUnitField, "abc", CConnectDlg::kBadUnit},
    RangeCase{{"Unit1"}, CConnectDlg::kUnitField, "1", nullptr},
    RangeCase{{"Unit255WithText"}, CConnectDlg::kUnitField, "255x", nullptr},
    RangeCase{{"Scan99"}, CConnectDlg::kScanField, "99", CConnectDlg::kBadScan},
    RangeCase{{"Scan5001"}, CConnectDlg::kScanField, "5001", CConnectDlg::kBadScan},
    RangeCase{{"ScanHuge"}, CConnectDlg::kScanField, "99999999999999999999", CConnectDlg::kBadScan},
    RangeCase{{"Scan100"}, CConnectDlg::kScanField, "100", nullptr},
    RangeCase{{"Scan5000"}, CConnectDlg::kScanField, "5000", nullptr},
    RangeCase{{"TcpPort0InComLayout"}, CConnectDlg::kTcpPortField, "0", CConnectDlg::kBadTcpPort},
    RangeCase{{"TcpPort65001InComLayout"}, CConnectDlg::kTcpPortField, "65001", CConnectDlg::kBadTcpPort},
    RangeCase{{"TcpPortEmpty"}, CConnectDlg::kTcpPortField, "", CConnectDlg::kBadTcpPort},
    RangeCase{{"TcpPort65000"}, CConnectDlg::kTcpPortField, "65000", nullptr}),
    kCaseName);
// clang-format on

TEST_F(ConnectDlgTest, ShowsTheStoredSettings) {
    backend.OnOpen(CConnectDlg::kTemplate, {script::Escape()});
    CConnectDlg dialog;
    dialog.RunModal();
    EXPECT_EQ(dialog.Selection(CConnectDlg::kPortCombo), 2);
    EXPECT_EQ(dialog.Selection(CConnectDlg::kBaudCombo), 3);
    EXPECT_EQ(dialog.Text(CConnectDlg::kUnitField), "7");
    EXPECT_EQ(dialog.Text(CConnectDlg::kScanField), "1000");
    EXPECT_EQ(dialog.Text(CConnectDlg::kAddressField), "127.0.0.1");
    EXPECT_EQ(dialog.Text(CConnectDlg::kTcpPortField), "3456");
    // TCP layout, as stored
    EXPECT_TRUE(dialog.IsChecked(CConnectDlg::kIpRadio));
    EXPECT_FALSE(dialog.IsEnabled(CConnectDlg::kPortCombo));
    EXPECT_TRUE(dialog.IsEnabled(CConnectDlg::kAddressField));
}

TEST_F(ConnectDlgTest, FromTheSensorConsoleOnlyTheComPortIsOffered) {
    backend.OnOpen(CConnectDlg::kTemplate, {script::Click(CConnectDlg::kApply)});
    CConnectDlg dialog;
    dialog.callerMode = 5;
    EXPECT_EQ(dialog.RunModal(), ui::kIdOk);
    EXPECT_FALSE(dialog.IsEnabled(CConnectDlg::kIpRadio));
    EXPECT_TRUE(dialog.IsChecked(CConnectDlg::kComRadio));
    EXPECT_TRUE(dialog.IsEnabled(CConnectDlg::kPortCombo));
    EXPECT_FALSE(dialog.IsEnabled(CConnectDlg::kAddressField));
    EXPECT_EQ(Stored("TypeConnect"), "1");
    EXPECT_EQ(Stored("PortName"), "COM3");
}

TEST_F(ConnectDlgTest, PortOutsideTheListIsKeptNotErased) {
    WriteSettings({{"PortName", "/dev/ttyUSB0"}});
    backend.OnOpen(CConnectDlg::kTemplate, {script::Click(CConnectDlg::kApply)});
    CConnectDlg dialog;
    dialog.RunModal();
    EXPECT_EQ(dialog.Selection(CConnectDlg::kPortCombo), -1);
    EXPECT_EQ(Stored("PortName"), "/dev/ttyUSB0");
}

TEST_F(ConnectDlgTest, TypedPortIsStoredAsTyped) {
    backend.OnOpen(CConnectDlg::kTemplate,
                   {script::Click(CConnectDlg::kComRadio), script::Type(CConnectDlg::kPortCombo, "COM12"),
                    script::Click(CConnectDlg::kApply)});
    CConnectDlg dialog;
    dialog.RunModal();
    EXPECT_EQ(Stored("PortName"), "COM12");
}

TEST_F(ConnectDlgTest, ExitStoresNothingEvenAfterChangingTheLayout) {
    backend.OnOpen(CConnectDlg::kTemplate, {script::Click(CConnectDlg::kComRadio),
                                            script::Type(CConnectDlg::kUnitField, "9"), script::Click(ui::kIdCancel)});
    CConnectDlg dialog;
    EXPECT_EQ(dialog.RunModal(), ui::kIdCancel);
    EXPECT_EQ(Stored("TypeConnect"), "2");
    EXPECT_EQ(Stored("NumberDevice"), "7");
}

TEST_F(ConnectDlgTest, SettingsThatCannotBeKeptAreReportedOnOpeningAndOnApplying) {
    // A settings root under a plain file can hold no key.
    const std::string saved = std::getenv("KALVIO_CONFIG_HOME");
    const std::filesystem::path blocker = std::filesystem::path(saved) / "blocker";
    std::ofstream(blocker) << "x";
    ::setenv("KALVIO_CONFIG_HOME", blocker.c_str(), 1);
    backend.OnOpen(CConnectDlg::kTemplate, {script::Do([](ui::Dialog& d) { EXPECT_EQ(d.Text(CConnectDlg::kUnitField), ""); }),
                                            script::Type(CConnectDlg::kUnitField, "1"),
                                            script::Type(CConnectDlg::kScanField, "500"),
                                            script::Type(CConnectDlg::kTcpPortField, "502"),
                                            script::Click(CConnectDlg::kApply)});
    CConnectDlg dialog;
    const int result = dialog.RunModal();
    ::setenv("KALVIO_CONFIG_HOME", saved.c_str(), 1);
    std::filesystem::remove(blocker);
    EXPECT_EQ(result, ui::kIdOk);
    EXPECT_EQ(backend.MessageTexts(),
              (std::vector<std::string>{"Невозможно создать запись в реестре", "Невозможно создать запись в реестре"}));
}

}  // namespace
}  // namespace kalvio::test
