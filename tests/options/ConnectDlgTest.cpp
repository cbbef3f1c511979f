/*
 * Runs the connection dialog through scripted openings and checks what it shows, what it refuses
 * and what it leaves in the stored settings. A test prepares the settings or the fake device
 * folder, queues its steps with backend.OnOpen and then calls RunModal, which plays them and
 * returns the id the dialog closed with, so the steps must be queued first. The dialog object
 * still answers for its texts, selections and ticks after RunModal, while Stored reads the
 * settings key directly, so what is shown and what is kept are checked apart. The fixture starts
 * from a stored TCP link, which is why tests of the serial side click the COM radio before
 * anything else.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "resources/ids/ConnectionIds.h"
#include "ConsoleFixture.h"
#include "FakeDeviceFolder.h"
#include "NamedCase.h"
#include "link/WatchSetting.h"
#include "options/ConnectDlg.h"

namespace kalvio::test {

using namespace link;
using namespace kalvio::options;
namespace {

namespace script = ui::script;
using ::testing::IsEmpty;

class ConnectDlgTest : public ConsoleTest {
protected:
    ConnectDlgTest() {
        // A full set of valid values, so a refusal in a test comes from the field that test
        // changed. TypeConnect "2" is the TCP layout and "1" the COM one; tests switch to COM and
        // look at this value to tell whether an apply was stored.
        WriteSettings({{"PortName", "COM3"},
                       {"BaudRate", "9600"},
                       {"NumberDevice", "7"},
                       {"ScanRate", "1000"},
                       {"TypeConnect", "2"},
                       {"AddressIP", "127.0.0.1"},
                       {"PortEthernet", "3456"}});
    }
    // Reads past the dialog, straight from the key. An absent value comes back as nullopt, which
    // is how a test tells "never written" from "written with the default".
    static std::optional<std::string> Stored(const char* name) {
        return platform::RegistryKey(kSettingsKeyName).Read(name, kPortNameChars + 1);
    }
};

// Watch mode is off until the engineer ticks it, and it is kept only by "Применить".
TEST_F(ConnectDlgTest, WatchModeIsOffByDefaultAndKeptWhenApplied) {
    // Being constexpr, box can be named inside the lambdas below without a capture.
    constexpr int box = kalvio::ids::connection::kWatchCheck;
    backend.OnOpen(kalvio::ids::connection::kTemplate,
                   {script::Do([](ui::Dialog& d) { EXPECT_FALSE(d.IsChecked(box)); }), script::Click(box),
                    script::Click(kalvio::ids::connection::kApply)});
    EXPECT_EQ(CConnectDlg().RunModal(), ui::kIdOk);
    EXPECT_TRUE(ReadWatchMode());
    // The second opening must show the tick kept by the first, then clears it and leaves by Esc;
    // the stored mode has to stay on, so a click alone writes nothing.
    backend.OnOpen(
        kalvio::ids::connection::kTemplate,
        {script::Do([](ui::Dialog& d) { EXPECT_TRUE(d.IsChecked(box)); }), script::Click(box), script::Escape()});
    EXPECT_EQ(CConnectDlg().RunModal(), ui::kIdCancel);
    EXPECT_TRUE(ReadWatchMode());
}

// One text typed into one field, with the rest left as the fixture stored them.
struct RangeCase : NamedCase {
    int field;
    const char* text;
    const char* message;  // nullptr: accepted
};

// The fixture is built anew for each case, so an accepted case that stores TypeConnect "1" does
// not reach the next one.
class ConnectRanges : public ConnectDlgTest, public ::testing::WithParamInterface<RangeCase> {};

// The table pins both sides of the limits: unit 1 to 255, scan 100 to 5000, reply timeout 100 to
// 10000, and a TCP port refused at 0 and 65001 but taken at 65000. Text after the digits is
// tolerated ("255x" passes), while empty text, letters and a number too long for 64 bits are
// refused. The TCP port is checked even though the COM layout is chosen.
TEST_P(ConnectRanges, RefuseNumbersOutsideTheirRangeWhateverTheLayout) {
    const auto c = GetParam();
    std::vector<ui::Step> steps = {script::Click(kalvio::ids::connection::kComRadio),
                                   script::Do([&](ui::Dialog& d) { d.UserTyped(c.field, c.text); }),
                                   script::Click(kalvio::ids::connection::kApply)};
    // A refused apply leaves the dialog open, so the script needs one more step to end it; an
    // accepted one has already closed it.
    if (c.message) steps.push_back(script::Escape());
    backend.OnOpen(kalvio::ids::connection::kTemplate, steps);
    CConnectDlg dialog;
    const int result = dialog.RunModal();
    if (c.message) {
        // Comparing the whole list also proves that the message came up just once.
        EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(result, ui::kIdCancel);
        EXPECT_EQ(dialog.Text(c.field), c.text);  // the typed text stays
        // The COM radio was clicked, yet the old "2" remains: a refused apply does not store the
        // new layout.
        EXPECT_EQ(Stored("TypeConnect"), "2");
    } else {
        EXPECT_THAT(backend.MessageTexts(), IsEmpty());
        EXPECT_EQ(result, ui::kIdOk);
        EXPECT_EQ(Stored("TypeConnect"), "1");
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ConnectRanges, ::testing::Values(
    RangeCase{{"Unit0"}, kalvio::ids::connection::kUnitField, "0", CConnectDlg::kBadUnit},
    RangeCase{{"Unit256"}, kalvio::ids::connection::kUnitField, "256", CConnectDlg::kBadUnit},
    RangeCase{{"UnitLetters"}, kalvio::ids::connection::kUnitField, "abc", CConnectDlg::kBadUnit},
    RangeCase{{"Unit1"}, kalvio::ids::connection::kUnitField, "1", nullptr},
    RangeCase{{"Unit255WithText"}, kalvio::ids::connection::kUnitField, "255x", nullptr},
    RangeCase{{"Scan99"}, kalvio::ids::connection::kScanField, "99", CConnectDlg::kBadScan},
    RangeCase{{"Scan5001"}, kalvio::ids::connection::kScanField, "5001", CConnectDlg::kBadScan},
    RangeCase{{"ScanHuge"}, kalvio::ids::connection::kScanField, "99999999999999999999", CConnectDlg::kBadScan},
    RangeCase{{"Scan100"}, kalvio::ids::connection::kScanField, "100", nullptr},
    RangeCase{{"Scan5000"}, kalvio::ids::connection::kScanField, "5000", nullptr},
    RangeCase{{"TcpPort0InComLayout"}, kalvio::ids::connection::kTcpPortField, "0", CConnectDlg::kBadTcpPort},
    RangeCase{{"TcpPort65001InComLayout"}, kalvio::ids::connection::kTcpPortField, "65001", CConnectDlg::kBadTcpPort},
    RangeCase{{"TcpPortEmpty"}, kalvio::ids::connection::kTcpPortField, "", CConnectDlg::kBadTcpPort},
    RangeCase{{"TcpPort65000"}, kalvio::ids::connection::kTcpPortField, "65000", nullptr},
    RangeCase{{"ReplyTimeout99"}, kalvio::ids::connection::kReplyTimeoutField, "99", CConnectDlg::kBadReplyTimeout},
    RangeCase{{"ReplyTimeout10001"}, kalvio::ids::connection::kReplyTimeoutField, "10001", CConnectDlg::kBadReplyTimeout},
    RangeCase{{"ReplyTimeoutEmpty"}, kalvio::ids::connection::kReplyTimeoutField, "", CConnectDlg::kBadReplyTimeout},
    RangeCase{{"ReplyTimeout100"}, kalvio::ids::connection::kReplyTimeoutField, "100", nullptr},
    RangeCase{{"ReplyTimeout10000"}, kalvio::ids::connection::kReplyTimeoutField, "10000", nullptr}),
    kCaseName);
// clang-format on

TEST_F(ConnectDlgTest, ShowsTheStoredSettings) {
    backend.OnOpen(kalvio::ids::connection::kTemplate, {script::Escape()});
    CConnectDlg dialog;
    dialog.RunModal();
    // Selections count from 0, so COM3, the third name in the list, is 2.
    EXPECT_EQ(dialog.Selection(kalvio::ids::connection::kPortCombo), 2);
    EXPECT_EQ(dialog.Selection(kalvio::ids::connection::kBaudCombo), 3);
    EXPECT_EQ(dialog.Text(kalvio::ids::connection::kUnitField), "7");
    EXPECT_EQ(dialog.Text(kalvio::ids::connection::kScanField), "1000");
    EXPECT_EQ(dialog.Text(kalvio::ids::connection::kAddressField), "127.0.0.1");
    EXPECT_EQ(dialog.Text(kalvio::ids::connection::kTcpPortField), "3456");
    // TCP layout, as stored
    EXPECT_TRUE(dialog.IsChecked(kalvio::ids::connection::kIpRadio));
    EXPECT_FALSE(dialog.IsEnabled(kalvio::ids::connection::kPortCombo));
    EXPECT_TRUE(dialog.IsEnabled(kalvio::ids::connection::kAddressField));
}

// The line's options are the link's: stored on "Применить", shown when the dialog opens
// again, and not written at all while they stay as they were.
TEST_F(ConnectDlgTest, LineOptionsAreStoredOnlyWhenChanged) {
    namespace ids = kalvio::ids::connection;
    // First pass: apply without touching the line options. The dialog shows the default timeout of
    // 2056, but the values checked below must stay absent from the settings.
    backend.OnOpen(ids::kTemplate, {script::Click(ids::kComRadio), script::Click(ids::kApply)});
    {
        CConnectDlg dialog;
        ASSERT_EQ(dialog.RunModal(), ui::kIdOk);
        EXPECT_EQ(dialog.Text(ids::kReplyTimeoutField), "2056");
    }
    EXPECT_EQ(Stored(line_option_names::kAdapterEcho), std::nullopt);
    EXPECT_EQ(Stored(line_option_names::kReplyTimeout), std::nullopt);

    // The first pass stored the COM layout, so this opening starts in it and needs no click on the
    // COM radio.
    backend.OnOpen(ids::kTemplate, {script::Click(ids::kEchoCheck), script::Click(ids::kRepeatCheck),
                                    script::Do([](ui::Dialog& d) { d.SetText(ids::kReplyTimeoutField, "3000"); }),
                                    script::Click(ids::kApply)});
    {
        CConnectDlg dialog;
        ASSERT_EQ(dialog.RunModal(), ui::kIdOk);
    }
    // Starts from the defaults and changes just the three options the script touched, so the
    // comparison also fails if the dialog altered another one.
    LineOptions expected;
    expected.adapterEcho = true;
    expected.repeatAfterSilence = true;
    expected.replyTimeoutMs = 3000;
    EXPECT_EQ(LoadLineOptions(), expected);

    // Starts as true so that the check at the end fails if the step that reads the real state
    // never ran.
    bool enabledInTcpLayout = true;
    backend.OnOpen(
        ids::kTemplate,
        {script::Click(ids::kIpRadio),
         script::Do([&](ui::Dialog& d) { enabledInTcpLayout = d.IsEnabled(ids::kEchoCheck); }), script::Escape()});
    CConnectDlg dialog;
    dialog.RunModal();
    EXPECT_TRUE(dialog.IsChecked(ids::kEchoCheck));
    EXPECT_TRUE(dialog.IsChecked(ids::kRepeatCheck));
    EXPECT_FALSE(dialog.IsChecked(ids::kRs485Check));
    EXPECT_EQ(dialog.Text(ids::kReplyTimeoutField), "3000");
    // The serial line's options mean nothing to a TCP link.
    EXPECT_FALSE(enabledInTcpLayout);
}

TEST_F(ConnectDlgTest, FromTheSensorConsoleOnlyTheComPortIsOffered) {
    backend.OnOpen(kalvio::ids::connection::kTemplate, {script::Click(kalvio::ids::connection::kApply)});
    CConnectDlg dialog;
    // Must be set before RunModal. The stored link is TCP, yet in this mode the dialog opens on
    // COM, and applying without touching the radio stores "1".
    dialog.callerMode = 5;
    EXPECT_EQ(dialog.RunModal(), ui::kIdOk);
    EXPECT_FALSE(dialog.IsEnabled(kalvio::ids::connection::kIpRadio));
    EXPECT_TRUE(dialog.IsChecked(kalvio::ids::connection::kComRadio));
    EXPECT_TRUE(dialog.IsEnabled(kalvio::ids::connection::kPortCombo));
    EXPECT_FALSE(dialog.IsEnabled(kalvio::ids::connection::kAddressField));
    EXPECT_EQ(Stored("TypeConnect"), "1");
    EXPECT_EQ(Stored("PortName"), "COM3");
}

TEST_F(ConnectDlgTest, PortOutsideTheListIsKeptNotErased) {
    WriteSettings({{"PortName", "/dev/ttyUSB0"}});
    backend.OnOpen(kalvio::ids::connection::kTemplate, {script::Click(kalvio::ids::connection::kApply)});
    CConnectDlg dialog;
    dialog.RunModal();
    // -1 means that no list entry matches; the stored name must still survive an apply that did
    // not touch it.
    EXPECT_EQ(dialog.Selection(kalvio::ids::connection::kPortCombo), -1);
    EXPECT_EQ(Stored("PortName"), "/dev/ttyUSB0");
}

// The lines of this machine follow the COM names; a USB adapter is chosen by the name
// that stays the same whichever socket it is plugged into.
class ConnectPorts : public ConnectDlgTest {
protected:
    // Short enough to be stored under the test's longer device root.
    static constexpr const char* kFtdi = "usb-FTDI_FT232R_A5-if00-port0";
    // Built from the stable name: "usb-" and "-if00-port0" are dropped, underscores become spaces
    // and the device it points to follows in brackets.
    static constexpr const char* kFtdiLabel = "FTDI FT232R A5 (ttyUSB0)";
    static constexpr int kPorts = kalvio::ids::connection::kPortCombo;
    FakeDeviceFolder devices;
    std::string At(const std::string& name) const { return (devices.Root() / name).string(); }
    // Static, so the lambdas without captures in the scripts can call it.
    static bool Lists(const ui::Dialog& d, const std::string& label) {
        const auto items = d.Items(kPorts);
        return std::find(items.begin(), items.end(), label) != items.end();
    }
};

TEST_F(ConnectPorts, ListsTheLinesFoundAfterTheComNamesAndStoresTheStableNameChosen) {
    devices.AddNode("ttyS0");
    devices.AddNode("ttyUSB0");
    const auto link = devices.AddStableName(kFtdi, "ttyUSB0");
    // COM1 to COM8 take indexes 0 to 7, so 8 is the first entry found on the machine.
    backend.OnOpen(kalvio::ids::connection::kTemplate,
                   {script::Click(kalvio::ids::connection::kComRadio), script::Select(kPorts, 8),
                    script::Click(kalvio::ids::connection::kApply)});
    CConnectDlg dialog;
    dialog.RunModal();
    // The adapter is listed twice, first by its label and then by its device path, and the
    // built-in port comes last.
    EXPECT_EQ(dialog.Items(kPorts), (std::vector<std::string>{"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
                                                              "COM8", kFtdiLabel, At("ttyUSB0"), At("ttyS0")}));
    EXPECT_EQ(dialog.Text(kPorts), kFtdiLabel);
    // What is stored is the path of the stable name, not the label shown nor ttyUSB0, which may
    // change with the socket.
    EXPECT_EQ(Stored("PortName"), link.string());
}

TEST_F(ConnectPorts, StoredStableNameSelectsItsEntry) {
    devices.AddNode("ttyUSB0");
    const auto link = devices.AddStableName(kFtdi, "ttyUSB0");
    WriteSettings({{"PortName", link.string()}});
    backend.OnOpen(kalvio::ids::connection::kTemplate, {script::Click(kalvio::ids::connection::kApply)});
    CConnectDlg dialog;
    dialog.RunModal();
    // The settings hold a path and the list holds labels; the dialog has to match one to the
    // other, and applying must write the path back.
    EXPECT_EQ(dialog.Selection(kPorts), 8);
    EXPECT_EQ(Stored("PortName"), link.string());
}

TEST_F(ConnectPorts, StableNameTooLongToStoreStandsForItsDevice) {
    devices.AddNode("ttyUSB3");
    // The name alone is 4 + 90 + 11 = 105 characters, before the folder is added, which is more
    // than a stored port name may hold. The device's own path is stored instead.
    devices.AddStableName("usb-" + std::string(90, 'x') + "-if00-port0", "ttyUSB3");
    backend.OnOpen(kalvio::ids::connection::kTemplate,
                   {script::Click(kalvio::ids::connection::kComRadio), script::Select(kPorts, 8),
                    script::Click(kalvio::ids::connection::kApply)});
    CConnectDlg dialog;
    dialog.RunModal();
    EXPECT_EQ(Stored("PortName"), At("ttyUSB3"));
}

TEST_F(ConnectPorts, ListFollowsAnAdapterPluggedAndPulledWhileOpenAndKeepsWhatIsTyped) {
    // The list catches up while the dialog is open, not within the step that changes the folder,
    // hence the waits. It grows from 8 entries by the label and the device path, and is back at 8
    // once both are gone. The typed COM12 must outlive both rebuilds.
    backend.OnOpen(
        kalvio::ids::connection::kTemplate,
        {script::Click(kalvio::ids::connection::kComRadio), script::Type(kPorts, "COM12"), script::Do([&](ui::Dialog&) {
             devices.AddNode("ttyUSB0");
             devices.AddStableName(kFtdi, "ttyUSB0");
         }),
         script::WaitUntil([](ui::Dialog& d) { return Lists(d, kFtdiLabel); }),
         script::Do([&](ui::Dialog& d) { EXPECT_EQ(d.Text(kPorts), "COM12"); }),
         script::Do([&](ui::Dialog&) { devices.Unplug("ttyUSB0"); }),
         script::WaitUntil([](ui::Dialog& d) { return d.Items(kPorts).size() == 8; }),
         script::Click(kalvio::ids::connection::kApply)});
    CConnectDlg dialog;
    EXPECT_EQ(dialog.RunModal(), ui::kIdOk);
    EXPECT_FALSE(Lists(dialog, kFtdiLabel));
    EXPECT_EQ(Stored("PortName"), "COM12");
}

TEST_F(ConnectDlgTest, TypedPortIsStoredAsTyped) {
    backend.OnOpen(kalvio::ids::connection::kTemplate, {script::Click(kalvio::ids::connection::kComRadio),
                                                        script::Type(kalvio::ids::connection::kPortCombo, "COM12"),
                                                        script::Click(kalvio::ids::connection::kApply)});
    CConnectDlg dialog;
    dialog.RunModal();
    EXPECT_EQ(Stored("PortName"), "COM12");
}

// Both a changed layout and a changed unit are dropped, so the stored "2" and "7" stay.
TEST_F(ConnectDlgTest, ExitStoresNothingEvenAfterChangingTheLayout) {
    backend.OnOpen(kalvio::ids::connection::kTemplate,
                   {script::Click(kalvio::ids::connection::kComRadio),
                    script::Type(kalvio::ids::connection::kUnitField, "9"), script::Click(ui::kIdCancel)});
    CConnectDlg dialog;
    EXPECT_EQ(dialog.RunModal(), ui::kIdCancel);
    EXPECT_EQ(Stored("TypeConnect"), "2");
    EXPECT_EQ(Stored("NumberDevice"), "7");
}

TEST_F(ConnectDlgTest, SettingsThatCannotBeKeptAreReportedOnOpeningAndOnApplying) {
    // A settings root under a plain file can hold no key.
    const std::string saved = std::getenv("KALVIO_CONFIG_HOME");
    const std::filesystem::path blocker = std::filesystem::path(saved) / "blocker";
    // The temporary stream closes at the end of this statement, so the file is in place before the
    // settings root is pointed at it.
    std::ofstream(blocker) << "x";
    ::setenv("KALVIO_CONFIG_HOME", blocker.c_str(), 1);
    // Nothing can be read from this root, so the unit field opens empty. Valid numbers are typed
    // to get past the range checks, whose messages would otherwise mix with the two expected
    // below.
    backend.OnOpen(
        kalvio::ids::connection::kTemplate,
        {script::Do([](ui::Dialog& d) { EXPECT_EQ(d.Text(kalvio::ids::connection::kUnitField), ""); }),
         script::Type(kalvio::ids::connection::kUnitField, "1"),
         script::Type(kalvio::ids::connection::kScanField, "500"),
         script::Type(kalvio::ids::connection::kTcpPortField, "502"), script::Click(kalvio::ids::connection::kApply)});
    CConnectDlg dialog;
    const int result = dialog.RunModal();
    ::setenv("KALVIO_CONFIG_HOME", saved.c_str(), 1);
    std::filesystem::remove(blocker);
    // Failing to store is reported but does not keep the dialog open: it still closes as applied.
    EXPECT_EQ(result, ui::kIdOk);
    // The same text twice: once from opening the dialog, once from applying.
    EXPECT_EQ(backend.MessageTexts(),
              (std::vector<std::string>{"Невозможно создать запись в реестре", "Невозможно создать запись в реестре"}));
}

}  // namespace
}  // namespace kalvio::test
