/*
 * Runs the sensor console's real dialog against a scripted unit and checks its menu, window texts,
 * message boxes, restart timer and the requests the unit received. A test first hands the backend
 * the steps for every dialog that will open, then calls RunModal; the steps act as the user and
 * copy what they see into locals, which are compared after RunModal returns. Scripts for nested
 * dialogs such as the password one must be registered before the console runs, because they open
 * from inside a console step. The console, its polling worker and the test share the stored
 * settings, the register bank behind the peer and, for a routed unit, RegisterBase.
 */
#include "resources/ids/SensorConsoleIds.h"
#include "resources/ids/LineScanIds.h"
#include "resources/ids/BumpTestIds.h"
#include "resources/ids/ConnectionIds.h"
#include "resources/ids/PasswordIds.h"
#include "resources/ids/UnitSettingsIds.h"
#include "ConsoleFixture.h"
#include "NamedCase.h"
#include "PauseGate.h"
#include "link/ComPort.h"
#include "link/LinkMessages.h"
#include "link/TcpLink.h"
#include "options/ConnectDlg.h"
#include "app/Consoles.h"
#include "sensor/Dekta.h"
#include "service/WritePassword.h"
#include "sensor/DektaDisplay.h"
#include "sensor/GraphLayout.h"
#include "sensor/ServiceDialogs.h"
#include "sensor/ZeroCorrection.h"

namespace kalvio::test {

using namespace link;
using namespace kalvio::sensor;
using namespace kalvio::options;
using namespace kalvio::service;
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ui::ScrollRequest;
namespace script = ui::script;

// A read request carries no register values, so the data part of its Seen is this empty list.
const std::vector<std::uint16_t> kRead;
// One poll is function 3 from register 0 for 32 registers, so it spans 0 to 31 and brings the
// concentration in 30 and the mode bit in 31 in a single reply. Each(kPoll) over the traffic
// therefore fails on a write or on a read of another range. It also holds for an empty list, so
// tests pair it with a check that values arrived.
const Seen kPoll{3, 0, 32, kRead};

// The console's own dialogs as the tool has them (connection, password); the service
// dialogs are left out, or watched by DektaServices.
SensorServiceDialogs OwnDialogs() {
    // Taking the two hooks from the application's own table means the password and connection
    // dialogs really open, so a test that chooses those commands must register a script for them.
    const SensorServiceDialogs all = app::SensorConsoleDialogs();
    SensorServiceDialogs own;
    own.shared.connect = all.shared.connect;
    own.password = all.password;
    return own;
}

// A sensor unit at address 1 on a pseudo-terminal, and the settings that point at it.
class DektaTest : public ConsoleTest {
protected:
    // The body runs after ConsoleTest has removed old settings and after the members are built, so
    // the peer's path already exists here. A test that needs another value writes just that one
    // setting over these.
    DektaTest() {
        WriteSettings({{"PortName", peer.Path()},
                       {"BaudRate", "9600"},
                       {"NumberDevice", "1"},
                       {"ScanRate", "1000"},
                       {"TypeConnect", "1"},
                       {"AddressIP", "127.0.0.1"},
                       {"PortEthernet", "3456"}});
        Unit(0);
    }
    SensorServiceDialogs dialogs = OwnDialogs();
    // Thresholds 20 and 40, codes, 12.56 % and the adjustment-mode bit, at `base`.
    void Unit(int base) {
        // The bank holds raw words: 1256 is shown as 12.56, and 0x1234 is 4660 in decimal. With
        // base 800 the concentration would lie in register 830.
        for (auto [r, v] : {std::pair{0, 20}, {1, 40}, {26, 0x1234}, {27, 77}, {28, 4000}, {30, 1256}, {31, 1}})
            bank.Set(base + r, static_cast<std::uint16_t>(v));
    }
    // The text becomes "12.56" only after a poll has been answered, decoded and shown, so passing
    // this step proves the whole path from unit to window. It suits only a bank that has 1256 in
    // register 30; other concentrations need their own wait.
    static ui::Step WaitForValues() {
        return script::WaitUntil(
            [](ui::Dialog& d) { return d.Text(kalvio::ids::sensor_console::kConcentrationField) == "12.56"; });
    }
    // Here n is the total since the peer was created, not the number of polls after this step, so
    // a second run on the same peer must add the count it started from. The step holds the peer by
    // reference, so the peer must outlive the script.
    static ui::Step WaitForPolls(const ScriptedPeer& peer, std::size_t n) {
        return script::WaitUntil([&peer, n](ui::Dialog&) { return peer.Requests().size() >= n; });
    }
    // Records what one dialog looked like at a step of its script.
    template <class T>
    static ui::Step Keep(T& into, std::function<T(CDektaDlg&)> read) {
        // The step stores into the caller's variable by reference when it runs, so that variable
        // must live until RunModal returns. The cast is unchecked: use it in the console's own
        // script, not in that of a password or connection dialog.
        return script::Do([&into, read](ui::Dialog& d) { into = read(static_cast<CDektaDlg&>(d)); });
    }
    // The zero button is a control of the window and not a menu item, so its state is asked with
    // IsEnabled and joined to the same map.
    static std::map<int, bool> MenuOf(CDektaDlg& d) {
        std::map<int, bool> enabled;
        for (int id : {kalvio::ids::sensor_console::kStart, kalvio::ids::sensor_console::kStop,
                       kalvio::ids::sensor_console::kConnect, kalvio::ids::sensor_console::kPassword,
                       kalvio::ids::sensor_console::kReadRegisters, kalvio::ids::sensor_console::kThresholds,
                       kalvio::ids::sensor_console::kAdcCalibration, kalvio::ids::sensor_console::kDacCalibration,
                       kalvio::ids::sensor_console::kDacTest, kalvio::ids::sensor_console::kOutputTest,
                       kalvio::ids::sensor_console::kWriteOptions, kalvio::ids::sensor_console::kExit,
                       kalvio::ids::sensor_console::kHelp, kalvio::ids::sensor_console::kAbout})
            enabled[id] = d.IsMenuItemEnabled(id);
        for (int id : {kalvio::ids::unit_settings::kSaveCommand, kalvio::ids::unit_settings::kRestoreCommand})
            enabled[id] = d.IsMenuItemEnabled(id);
        enabled[kalvio::ids::line_scan::kOpenCommand] = d.IsMenuItemEnabled(kalvio::ids::line_scan::kOpenCommand);
        enabled[kalvio::ids::bump_test::kOpenCommand] = d.IsMenuItemEnabled(kalvio::ids::bump_test::kOpenCommand);
        enabled[kalvio::ids::sensor_console::kZeroButton] = d.IsEnabled(kalvio::ids::sensor_console::kZeroButton);
        return enabled;
    }
    // Starts from the commands with a fixed default and lets the pattern overwrite them, so
    // kWriteOptions counts as greyed unless the pattern lists it. Maps compare by keys as well as
    // values: a command added to the pattern must be added to MenuOf too, or every comparison
    // fails.
    static std::map<int, bool> Expected(MenuState state, int mode) {
        const MenuPattern pattern = MenuPatternFor(state, mode);
        std::map<int, bool> enabled = {{kalvio::ids::sensor_console::kExit, true},
                                       {kalvio::ids::sensor_console::kHelp, true},
                                       {kalvio::ids::sensor_console::kAbout, true},
                                       {kalvio::ids::sensor_console::kWriteOptions, false}};
        for (const auto& [id, on] : pattern.items) enabled[id] = on;
        enabled[kalvio::ids::sensor_console::kZeroButton] = pattern.zeroButton;
        return enabled;
    }

    // Declared before the peer because the peer answers from it; members are destroyed in reverse
    // order, so the peer is gone before its registers are. Changes made to the bank during a
    // script show up in the next reply.
    RegisterBank bank;
    ScriptedRtuPeer peer{bank.AsResponder()};
};

// Compares the menu at three moments, before the start, while polling and after the stop, so a
// command left enabled by an earlier state is noticed.
TEST_F(DektaTest, StartShowsTheUnitAndStopShowsTheClosedPort) {
    std::map<int, std::string> shown;
    std::map<int, bool> stoppedMenu, runningMenu, afterStopMenu;
    backend.OnOpen(kalvio::ids::sensor_console::kTemplate,
                   {Keep<std::map<int, bool>>(stoppedMenu, MenuOf), script::Menu(kalvio::ids::sensor_console::kStart),
                    WaitForValues(), Keep<std::map<int, bool>>(runningMenu, MenuOf),
                    Keep<std::map<int, std::string>>(shown,
                                                     [](CDektaDlg& d) {
                                                         std::map<int, std::string> texts;
                                                         // The id range also takes in 1079, which is the
                                                         // "120" label of the graph's axis and not a value of
                                                         // the unit.
                                                         for (int id = 1078; id <= 1088; ++id) texts[id] = d.Text(id);
                                                         return texts;
                                                     }),
                    script::Menu(kalvio::ids::sensor_console::kStop), Keep<std::map<int, bool>>(afterStopMenu, MenuOf),
                    script::Do([](ui::Dialog& d) {
                        // Skips 1079, the axis label, which a stop must not clear, and 1088, whose
                        // state text is not reset to "0".
                        for (int id : {1078, 1080, 1081, 1082, 1083, 1084, 1085, 1086, 1087})
                            EXPECT_EQ(d.Text(id), "0");
                        EXPECT_EQ(d.Text(kalvio::ids::sensor_console::kStateLine), " Порт закрыт ");
                    }),
                    script::Menu(kalvio::ids::sensor_console::kExit)});
    CDektaDlg console(kalvio::link::kDirectMode, dialogs);
    EXPECT_EQ(console.RunModal(), ui::kIdCancel);

    EXPECT_EQ(stoppedMenu, Expected(MenuState::Stopped, kalvio::link::kDirectMode));
    EXPECT_EQ(runningMenu, Expected(MenuState::Running, kalvio::link::kDirectMode));
    EXPECT_EQ(afterStopMenu, Expected(MenuState::Stopped, kalvio::link::kDirectMode));
    EXPECT_EQ(shown[1078], "20");
    EXPECT_EQ(shown[1080], "40");
    EXPECT_EQ(shown[1081], "12.56");
    // Each code is shown twice, in hexadecimal and in decimal: 0x1234 as "1234" and "4660", 77 as
    // "4d" and "77", 4000 as "fa0" and "4000".
    EXPECT_EQ(shown[1082], "1234");
    EXPECT_EQ(shown[1085], "4660");
    EXPECT_EQ(shown[1083], "4d");
    EXPECT_EQ(shown[1086], "77");
    EXPECT_EQ(shown[1084], "fa0");
    EXPECT_EQ(shown[1087], "4000");
    // The expected text comes from the same function the display code offers, so this checks which
    // values reach it (12.56, thresholds 20 and 40, register 31 equal to 1) and not the wording.
    EXPECT_EQ(shown[1088], dekta_display::StateLine(12.56f, 20, 40, 1));
    EXPECT_THAT(Traffic(peer), Each(kPoll));
    EXPECT_THAT(backend.MessageTexts(), IsEmpty());
}

TEST_F(DektaTest, NothingIsSentAfterStopOrOnClosing) {
    // Taken in the step right after the stop. Since the comparison comes after the console object
    // is gone, it also covers Escape and the destructor.
    std::size_t atStop = 0;
    backend.OnOpen(kalvio::ids::sensor_console::kTemplate,
                   {script::Menu(kalvio::ids::sensor_console::kStart), WaitForPolls(peer, 2),
                    script::Menu(kalvio::ids::sensor_console::kStop),
                    script::Do([&](ui::Dialog&) { atStop = peer.Requests().size(); }), script::Escape()});
    {
        CDektaDlg console(kalvio::link::kDirectMode, dialogs);
        EXPECT_EQ(console.RunModal(), ui::kIdCancel);
    }
    EXPECT_EQ(peer.Requests().size(), atStop);

    // Closing while polling: the worker stops, and closing itself sends nothing.
    std::size_t atClose = 0;
    // The peer keeps counting across both consoles, so two new polls are reached at atStop + 2;
    // waiting for 2 would pass before this console had sent anything.
    backend.OnOpen(kalvio::ids::sensor_console::kTemplate, {script::Menu(kalvio::ids::sensor_console::kStart),
                                                            WaitForPolls(peer, atStop + 2), script::CloseBox()});
    {
        CDektaDlg console(kalvio::link::kDirectMode, dialogs);
        EXPECT_EQ(console.RunModal(), ui::kIdCancel);
        // Counted after RunModal returns but before the console is destroyed, so a request sent by
        // the destructor would raise the later count.
        atClose = peer.Requests().size();
    }
    // Gives a worker that outlived its dialog time to send one more request; without the pause the
    // comparison could pass before it did.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(peer.Requests().size(), atClose);
    EXPECT_THAT(Traffic(peer), Each(kPoll));
}

// Enter ends the dialog with kIdOk where Escape and the close box give kIdCancel, yet it must stop
// the running worker just the same.
TEST_F(DektaTest, EnterClosesWithTheOkResult) {
    backend.OnOpen(kalvio::ids::sensor_console::kTemplate,
                   {script::Menu(kalvio::ids::sensor_console::kStart), WaitForValues(), script::Enter()});
    CDektaDlg console(kalvio::link::kDirectMode, dialogs);
    EXPECT_EQ(console.RunModal(), ui::kIdOk);
    EXPECT_FALSE(console.Polling().WorkerActive());
}

struct PasswordCase : NamedCase {
    std::vector<std::string> tries;  // typed and confirmed in turn, then "Выход" unless accepted
    bool unlocks;
    // How many of the tries are refused, each with its own message: "573" and the empty text
    // before "572" make 2.
    std::size_t wrongMessages;
};

class DektaPassword : public DektaTest, public ::testing::WithParamInterface<PasswordCase> {};

TEST_P(DektaPassword, UnlocksTheServiceCommandsOnlyWithTheRightPassword) {
    const auto c = GetParam();
    std::vector<ui::Step> tries;
    for (const auto& text : c.tries) {
        tries.push_back(script::Type(kalvio::ids::password::kPasswordField, text));
        tries.push_back(script::Click(kalvio::ids::password::kOkButton));
    }
    // The right password closes the dialog by itself, so a further click would go to a window that
    // is gone. After wrong tries, or none, the dialog is still open and has to be cancelled, or
    // the script would leave it open and fail the test.
    if (!c.unlocks) tries.push_back(script::Click(ui::kIdCancel));
    backend.OnOpen(kalvio::ids::password::kTemplate, tries);
    std::map<int, bool> menu;
    backend.OnOpen(kalvio::ids::sensor_console::kTemplate,
                   {script::Menu(kalvio::ids::sensor_console::kStart), WaitForValues(),
                    script::Menu(kalvio::ids::sensor_console::kPassword), Keep<std::map<int, bool>>(menu, MenuOf),
                    script::Menu(kalvio::ids::sensor_console::kExit)});
    CDektaDlg console(kalvio::link::kDirectMode, dialogs);
    console.RunModal();
    // Cancelling the password dialog leaves the console in Running with the polling menu, not in
    // Stopped.
    EXPECT_EQ(menu, Expected(c.unlocks ? MenuState::Adjustment : MenuState::Running, kalvio::link::kDirectMode));
    EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>(c.wrongMessages, CWritePassword::kWrongPassword));
    EXPECT_THAT(Traffic(peer), Each(kPoll));  // the password never goes to the unit
}

// The typed text is judged by its leading number: "00572abc" counts as 572, while "abc" and an
// empty field are refused. After a refusal the dialog stays open for another try, as the case with
// three tries shows.
INSTANTIATE_TEST_SUITE_P(Tries, DektaPassword,
                         ::testing::Values(PasswordCase{{"Right"}, {"572"}, true, 0},
                                           PasswordCase{{"LeadingZerosAndText"}, {"00572abc"}, true, 0},
                                           PasswordCase{{"WrongThenRight"}, {"573", "", "572"}, true, 2},
                                           PasswordCase{{"WrongThenExit"}, {"abc"}, false, 1},
                                           PasswordCase{{"ExitAtOnce"}, {}, false, 0}),
                         kCaseName);

// The script has no start command, so values appearing after the connection dialog prove that
// applying it begins polling. The scan rate typed as 500 replaces the 1000 written by the fixture,
// which shows that the store was updated.
TEST_F(DektaTest, ConnectStoresTheSettingsAndStartsPolling) {
    backend.OnOpen(kalvio::ids::connection::kTemplate, {script::Type(kalvio::ids::connection::kUnitField, "1"),
                                                        script::Type(kalvio::ids::connection::kScanField, "500"),
                                                        script::Click(kalvio::ids::connection::kApply)});
    std::map<int, bool> menu;
    backend.OnOpen(kalvio::ids::sensor_console::kTemplate,
                   {script::Menu(kalvio::ids::sensor_console::kConnect), WaitForValues(),
                    Keep<std::map<int, bool>>(menu, MenuOf), script::Menu(kalvio::ids::sensor_console::kExit)});
    CDektaDlg console(kalvio::link::kDirectMode, dialogs);
    console.RunModal();
    EXPECT_EQ(menu, Expected(MenuState::Running, kalvio::link::kDirectMode));
    EXPECT_EQ(platform::RegistryKey(kSettingsKeyName).Read("ScanRate", 20), "500");
}

// The request list must be empty, not merely free of writes: a cancelled connection dialog may not
// start even one poll.
TEST_F(DektaTest, ConnectCancelledChangesNothing) {
    backend.OnOpen(kalvio::ids::connection::kTemplate, {script::Click(ui::kIdCancel)});
    std::map<int, bool> menu;
    backend.OnOpen(kalvio::ids::sensor_console::kTemplate,
                   {script::Menu(kalvio::ids::sensor_console::kConnect), Keep<std::map<int, bool>>(menu, MenuOf),
                    script::Menu(kalvio::ids::sensor_console::kExit)});
    CDektaDlg console(kalvio::link::kDirectMode, dialogs);
    console.RunModal();
    EXPECT_EQ(menu, Expected(MenuState::Stopped, kalvio::link::kDirectMode));
    EXPECT_THAT(peer.Requests(), IsEmpty());
}

// A failed open still takes the console to Running with no link and no worker, so the user goes
// back through the stop command. That makes two paths that must cope with a null link: the stop
// here, and closing afterwards.
TEST_F(DektaTest, StartWithAPortThatCannotBeOpenedRunsWithoutAWorker) {
    WriteSettings({{"PortName", "/dev/kalvio-missing"}});
    std::map<int, bool> menu, stopped;
    backend.OnOpen(kalvio::ids::sensor_console::kTemplate,
                   {script::Menu(kalvio::ids::sensor_console::kStart), Keep<std::map<int, bool>>(menu, MenuOf),
                    script::Menu(kalvio::ids::sensor_console::kStop), Keep<std::map<int, bool>>(stopped, MenuOf),
                    script::Menu(kalvio::ids::sensor_console::kExit)});
    CDektaDlg console(kalvio::link::kDirectMode, dialogs);
    console.RunModal();
    EXPECT_EQ(menu, Expected(MenuState::Running, kalvio::link::kDirectMode));
    EXPECT_EQ(stopped, Expected(MenuState::Stopped, kalvio::link::kDirectMode));
    EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>{link_text::PortMissing("/dev/kalvio-missing")});
    EXPECT_EQ(console.Link(), nullptr);
}

// The unit goes silent only after values are on screen, since otherwise there would be no last
// values to keep. Waiting for the run flag to drop means the menu is captured after polling has
// given up; it still shows Running, so the stop command remains available.
TEST_F(DektaTest, UnitThatStopsAnsweringLeavesTheLastValuesAndTheMenu) {
    std::map<int, bool> menu;
    std::string concentration;
    backend.OnOpen(
        kalvio::ids::sensor_console::kTemplate,
        {script::Menu(kalvio::ids::sensor_console::kStart), WaitForValues(),
         script::Do([&](ui::Dialog&) { bank.Misbehave(0, Misbehaviour::Silent); }),
         script::WaitUntil([](ui::Dialog& d) { return !static_cast<CDektaDlg&>(d).Polling().RunFlag(); }),
         Keep<std::map<int, bool>>(menu, MenuOf),
         Keep<std::string>(concentration,
                           [](CDektaDlg& d) { return d.Text(kalvio::ids::sensor_console::kConcentrationField); }),
         script::Menu(kalvio::ids::sensor_console::kExit)});
    CDektaDlg console(kalvio::link::kDirectMode, dialogs);
    console.RunModal();
    EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>{link_text::kNotConnected});
    EXPECT_EQ(menu, Expected(MenuState::Running, kalvio::link::kDirectMode));
    EXPECT_EQ(concentration, "12.56");
}

struct ZeroCase : NamedCase {
    // The raw register word in hundredths of a percent, so 599 is 5.99 %.
    std::uint16_t concentration;
    platform::MessageAnswer answer;
    std::vector<std::string> messages;
    bool corrects;
};

class DektaZero : public DektaTest, public ::testing::WithParamInterface<ZeroCase> {};

TEST_P(DektaZero, CorrectsTheZeroBelowSixPercentAfterAsking) {
    const auto c = GetParam();
    // These replace what the fixture stored, and must be set before the start so that the first
    // poll already brings the case's concentration. Registers 8 and 11 are the ones a correction
    // changes: 1200 and 100 are their values before it.
    bank.Set(30, c.concentration);
    bank.Set(6, 2);
    bank.Set(8, 1200);
    bank.Set(11, 100);
    bank.Set(26, 1000);
    // Queued before the dialog runs, because the message box is answered from inside the click on
    // the zero button. The refusal at 600 takes its answer from here as well.
    backend.AnswerNext(c.answer);
    backend.OnOpen(
        kalvio::ids::sensor_console::kTemplate,
        {script::Menu(kalvio::ids::sensor_console::kStart), script::WaitUntil([&](ui::Dialog& d) {
             // Without this wait the click would be judged on a concentration not yet read. The
             // fixture's usual wait looks for "12.56", which no case here shows. The exact
             // comparison of floats works because both sides are the raw word divided by 100.
             return static_cast<CDektaDlg&>(d).Polling().Concentration() == c.concentration / 100.0f;
         }),
         script::Click(kalvio::ids::sensor_console::kZeroButton), script::Menu(kalvio::ids::sensor_console::kExit)});
    CDektaDlg console(kalvio::link::kDirectMode, dialogs);
    console.RunModal();
    EXPECT_EQ(backend.MessageTexts(), c.messages);
    EXPECT_EQ(bank.Get(8), c.corrects ? 1000 : 1200);
    // 65436 is -100 stored in an unsigned 16-bit register: 65536 - 100. Register 8 ends at 1000,
    // the same number that was put into register 26.
    EXPECT_EQ(bank.Get(11), c.corrects ? 65436 : 100);
    // On a direct line every write is preceded by copying register 25 into 32.
    std::vector<Seen> writes;
    for (const auto& s : Traffic(peer))
        if (s.function == 16) writes.push_back(s);
    // The order matters as much as the values: a write to register 32 comes before each of the two
    // corrections, not once for both. The corrections are two registers long, 8 to 9 and 11 to 12,
    // with 77, the value held in register 27, as the second word. A refused or cancelled
    // correction must write nothing, not even register 32.
    if (c.corrects)
        EXPECT_THAT(writes, ElementsAre(Seen{16, 32, 1, {0}}, Seen{16, 8, 2, {1000, 77}}, Seen{16, 32, 1, {0}},
                                        Seen{16, 11, 2, {65436, 77}}));
    else
        EXPECT_THAT(writes, IsEmpty());
}

// 599 and 600 stand on either side of the limit: 5.99 % still asks, while exactly 6.00 % is
// refused even though the answer is Ok. The cancelled case has a low enough concentration, so
// there the answer alone prevents the writes.
INSTANTIATE_TEST_SUITE_P(
    Guard, DektaZero,
    ::testing::Values(ZeroCase{{"At599"}, 599, platform::MessageAnswer::Ok, {zero_correction::kQuestion}, true},
                      ZeroCase{
                          {"Cancelled"}, 100, platform::MessageAnswer::Cancel, {zero_correction::kQuestion}, false},
                      ZeroCase{{"At600"}, 600, platform::MessageAnswer::Ok, {zero_correction::kRefused}, false}),
    kCaseName);

// A unit that answers at once from memory, so a graph fills in moments.
class InstantUnit : public CConnect {
public:
    // Reports an open link, so a routed console can poll it although no port or socket exists.
    int IsOpen() override { return 1; }

protected:
    // Replaces the exchange itself and builds the reply in memory. Valid is returned directly, so
    // the frame needs no checksum.
    Outcome ReadUnderLock(int, int count, FrameBuffer& reply) override {
        reply.fill(0);
        // Byte 2 is the length of the data in bytes, 64 for a poll of 32 registers; the data
        // follows from byte 3.
        reply[2] = static_cast<std::uint8_t>(2 * count);
        // Register 30 begins at byte 3 + 60 = 63. Its value climbs by 100 per read from 0 to 3900,
        // that is 0 to 39 %, and then starts again at 0, so the graph gets a sawtooth and not a
        // flat line.
        PutWord(&reply[3 + 2 * 30], static_cast<std::uint16_t>(100 * (reads++ % 40)));
        return Outcome::Valid;
    }

private:
    int reads = 0;
};

TEST_F(DektaTest, GraphScrollBarAppearsWhenFullAndMovesTheView) {
    bool hiddenAtFirst = false, shownWhenFull = false;
    int graphWidth = 0;
    std::vector<int> offsets;
    // Notes the view offset after a scroll and checks that the scroll bar stands at the same
    // place, so the two cannot drift apart unnoticed.
    const auto offset = [&offsets](ui::Dialog& d) {
        offsets.push_back(static_cast<CDektaDlg&>(d).GraphViewOffset());
        EXPECT_EQ(d.Position(kalvio::ids::sensor_console::kGraphScrollBar), offsets.back());
    };
    backend.OnOpen(
        kalvio::ids::sensor_console::kTemplate,
        {script::Do([&](ui::Dialog& d) {
             hiddenAtFirst = !d.IsVisible(kalvio::ids::sensor_console::kGraphScrollBar);
             graphWidth = d.ControlRect(kalvio::ids::sensor_console::kGraphPlaceholder).Width();
         }),
         // Filling the graph takes some hundred polls, slow under a thread sanitizer.
         script::WaitUntil([](ui::Dialog& d) { return static_cast<CDektaDlg&>(d).GraphFull() != 0; }, 60s),
         script::Do([&](ui::Dialog& d) { shownWhenFull = d.IsVisible(kalvio::ids::sensor_console::kGraphScrollBar); }),
         script::Scroll(kalvio::ids::sensor_console::kGraphScrollBar, ScrollRequest::ThumbTrack, 37),
         script::Do(offset), script::Scroll(kalvio::ids::sensor_console::kGraphScrollBar, ScrollRequest::LineRight),
         script::Do(offset), script::Scroll(kalvio::ids::sensor_console::kGraphScrollBar, ScrollRequest::Right),
         script::Do(offset),
         script::Scroll(kalvio::ids::sensor_console::kGraphScrollBar, ScrollRequest::ThumbPosition, 5),
         script::Do(offset), script::Scroll(kalvio::ids::sensor_console::kGraphScrollBar, ScrollRequest::Left),
         script::Do(offset), script::Escape()});
    InstantUnit unit;
    // Routed mode polls through the link it is given and needs no start command. The unit is
    // declared before the console and so is destroyed after it, which keeps the link valid for as
    // long as the console can use it.
    CDektaDlg console(kalvio::link::kRoutedMode, dialogs);
    console.SetLink(&unit);
    console.RunModal();
    EXPECT_TRUE(hiddenAtFirst);
    EXPECT_TRUE(shownWhenFull);
    // The farthest scroll position, with the integer division kept as it is: a graph 480 wide
    // gives 480 - (240 - 1) = 241.
    const int largest = graphWidth - (graphWidth / 2 - 1);
    // Dragging the thumb and going to either end move the view. LineRight leaves it at 37, and
    // ThumbPosition 5 leaves it at the far end, which is why both numbers appear twice.
    EXPECT_EQ(offsets, (std::vector<int>{37, 37, largest, largest, 0}));
}

TEST_F(DektaTest, AxisLabelsAreLaidOutFromTheGraphRectangle) {
    backend.OnOpen(kalvio::ids::sensor_console::kTemplate, {script::Escape()});
    CDektaDlg console(kalvio::link::kDirectMode, dialogs);
    console.RunModal();
    const ui::Rect graph = console.ControlRect(kalvio::ids::sensor_console::kGraphPlaceholder);
    // Integer division drops the remainder, and the expected places must do the same: a graph 500
    // wide has columns of 20, so the label "120" belongs at 24 * 20 = 480 from the left edge, less
    // one, and not at 500.
    const int column = graph.Width() / 24, row = graph.Height() / 5;
    EXPECT_EQ(console.Text(1049), "5");
    EXPECT_EQ(console.Text(1079), "120");
    EXPECT_EQ(console.ControlRect(1049).left, graph.left + column - 1);
    EXPECT_EQ(console.ControlRect(1079).left, graph.left + 24 * column - 1);
    EXPECT_EQ(console.ControlRect(1049).top, graph.bottom + 4);
    const ui::Rect fifty = console.ControlRect(1059);
    EXPECT_EQ(console.Text(1059), "50");
    EXPECT_EQ(fifty.right, graph.left - 4);
    // The label "50" is centred on the line five rows above the bottom: with rows of 40 and a
    // label 12 high, its top is 160 + 6 + 40 = 206 above the graph's bottom edge.
    EXPECT_EQ(fifty.top, graph.bottom - row * 4 - fifty.Height() / 2 - row);
}

// Watches which service dialog each menu command would open, and with what.
class DektaServices : public DektaTest {
protected:
    // Fills the service hooks the base fixture left out and keeps its password hook, so a script
    // still has to unlock these commands. Hooks that are not concerned with a mode note 0 in its
    // place.
    DektaServices() {
        auto& d = dialogs;
        d.thresholds = [this](const Session& s) { Note("thresholds", s.Link(), 0); };
        d.dacCalibration = [this](const Session& s) { Note("dacCalibration", s.Link(), 0); };
        d.dacPercentTest = [this](const Session& s) { Note("dacPercentTest", s.Link(), 0); };
        d.dacCurrentTest = [this](const Session& s) { Note("dacCurrentTest", s.Link(), 0); };
        d.outputTest = [this](const Session& s) { Note("outputTest", s.Link(), s.Mode()); };
        d.shared.serialOptions = [this](const Session& s, int mode) {
            Note("serialOptions", s.Link(), mode);
            // Any result but 1 leaves the link alone, so the commands chosen after this one still
            // see the same connection.
            return 0;
        };
        d.shared.registerReader = [this](const Session& s) { Note("registerReader", s.Link(), s.Mode()); };
        // Clearing the run flag ends the polling worker, and this is what makes the console
        // schedule its restart; the restart tests depend on this hook doing so.
        d.adcCalibration = [this](const Session& s, SensorPolling& polling) {
            Note("adcCalibration", s.Link(), 0);
            polling.ClearRunFlag();  // the wizard takes the line
        };
    }
    using Session = kalvio::console::ConsoleSession;
    void Note(const char* what, CConnect* link, int mode) {
        // Gives texts such as "outputTest link 5"; "none" would show that the dialog was opened
        // without a link.
        opened.push_back(std::string(what) + (link ? " link " : " none ") + std::to_string(mode));
    }
    std::vector<std::string> opened;
};

// The password step has to come before the service commands, which are greyed until then. The DAC
// test of a directly connected unit is the current test; the 5 is the session's mode, whereas the
// 3 is a separate argument given to the serial options.
TEST_F(DektaServices, EachCommandOpensItsDialogWithTheLinkAndMode) {
    backend.OnOpen(kalvio::ids::password::kTemplate, {script::Type(kalvio::ids::password::kPasswordField, "572"),
                                                      script::Click(kalvio::ids::password::kOkButton)});
    backend.OnOpen(
        kalvio::ids::sensor_console::kTemplate,
        {script::Menu(kalvio::ids::sensor_console::kStart), WaitForValues(),
         script::Menu(kalvio::ids::sensor_console::kPassword), script::Menu(kalvio::ids::sensor_console::kThresholds),
         script::Menu(kalvio::ids::sensor_console::kDacCalibration),
         script::Menu(kalvio::ids::sensor_console::kDacTest), script::Menu(kalvio::ids::sensor_console::kOutputTest),
         script::Menu(kalvio::ids::sensor_console::kWriteOptions),
         script::Menu(kalvio::ids::sensor_console::kReadRegisters), script::Menu(kalvio::ids::sensor_console::kExit)});
    CDektaDlg console(kalvio::link::kDirectMode, dialogs);
    console.RunModal();
    EXPECT_EQ(opened, (std::vector<std::string>{"thresholds link 0", "dacCalibration link 0", "dacCurrentTest link 0",
                                                "outputTest link 5", "serialOptions link 3", "registerReader link 5"}));
}

// "Запись настроек": a unit that took new line settings (the dialog returns 1) is
// reconnected at once with what is stored, as a stop and a start by hand would; any
// other result leaves the link and the adjustment as they were.
TEST_F(DektaServices, TheSerialOptionsResultDecidesWhetherTheConsoleReconnects) {
    struct Case {
        int result;
        bool reconnected;
    };
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        // Assigned anew in each pass because it refers to that pass's case. The new speed is
        // stored whatever the result, so with 0 the store says 19200 while the link must still run
        // at 9600; only a reconnection picks the new speed up.
        dialogs.shared.serialOptions = [&c](const Session&, int) {
            WriteSettings({{"BaudRate", "19200"}});
            return c.result;
        };
        // Puts back the speed changed in the pass before, so both passes start their link at 9600.
        WriteSettings({{"BaudRate", "9600"}});
        const CConnect* before = nullptr;
        const CConnect* after = nullptr;
        MenuState state = MenuState::Stopped;
        std::string via;
        bool polling = false;
        backend.OnOpen(kalvio::ids::password::kTemplate, {script::Type(kalvio::ids::password::kPasswordField, "572"),
                                                          script::Click(kalvio::ids::password::kOkButton)});
        backend.OnOpen(kalvio::ids::sensor_console::kTemplate,
                       {script::Menu(kalvio::ids::sensor_console::kStart), WaitForValues(),
                        Keep<const CConnect*>(before, [](CDektaDlg& console) { return console.Link(); }),
                        script::Menu(kalvio::ids::sensor_console::kPassword),
                        script::Menu(kalvio::ids::sensor_console::kWriteOptions), script::Do([&](ui::Dialog& w) {
                            auto& console = static_cast<CDektaDlg&>(w);
                            after = console.Link();
                            state = console.State();
                            via = console.Session().Where().via;
                            polling = console.Polling().WorkerActive();
                        }),
                        script::Menu(kalvio::ids::sensor_console::kExit)});
        CDektaDlg(kalvio::link::kDirectMode, dialogs).RunModal();
        EXPECT_EQ(after != before, c.reconnected) << c.result;
        // A reconnection drops the adjustment and falls back to Running, so the password is needed
        // again; the untouched link keeps the Adjustment state.
        EXPECT_EQ(state, c.reconnected ? MenuState::Running : MenuState::Adjustment) << c.result;
        EXPECT_EQ(via, peer.Path() + (c.reconnected ? ", 19200" : ", 9600")) << c.result;
        EXPECT_TRUE(polling) << c.result;
    }
}

// The scan asks before storing a unit the console cannot talk to; it must know the console's kind.
TEST_F(DektaTest, TheLineScanIsOpenedForSensorUnits) {
    std::vector<scan::UnitKind> asked;
    // Only records the kind it is called with and returns false; no scan window opens, so no
    // script for one is needed.
    dialogs.shared.lineScan = [&](scan::UnitKind console) {
        asked.push_back(console);
        return false;
    };
    backend.OnOpen(kalvio::ids::sensor_console::kTemplate, {script::Menu(kalvio::ids::line_scan::kOpenCommand),
                                                            script::Menu(kalvio::ids::sensor_console::kExit)});
    CDektaDlg console(kalvio::link::kDirectMode, dialogs);
    console.RunModal();
    EXPECT_EQ(asked, std::vector<scan::UnitKind>{scan::UnitKind::Sensor});
}

TEST_F(DektaServices, DacTestOfANewUnitIsThePercentTest) {
    // The console is created in direct mode, and unit number 25 in the settings turns it into the
    // new-unit mode once it starts. The same DAC test command then opens the percent test, and the
    // first poll is addressed to 25.
    WriteSettings({{"NumberDevice", "25"}});
    backend.OnOpen(kalvio::ids::password::kTemplate, {script::Type(kalvio::ids::password::kPasswordField, "572"),
                                                      script::Click(kalvio::ids::password::kOkButton)});
    backend.OnOpen(
        kalvio::ids::sensor_console::kTemplate,
        {script::Menu(kalvio::ids::sensor_console::kStart), WaitForValues(),
         script::Menu(kalvio::ids::sensor_console::kPassword), script::Menu(kalvio::ids::sensor_console::kDacTest),
         script::Menu(kalvio::ids::sensor_console::kExit)});
    CDektaDlg console(kalvio::link::kDirectMode, dialogs);
    console.RunModal();
    EXPECT_EQ(console.Mode(), kalvio::link::kNewUnitMode);
    EXPECT_EQ(opened, std::vector<std::string>{"dacPercentTest link 0"});
    EXPECT_EQ(ParseRtu(peer.Requests().at(0)).unit, 25);
}

TEST_F(DektaServices, PollingRestartsAfterTheAdcWizardWhenItsTimerFires) {
    std::size_t beforeRestart = 0;
    backend.OnOpen(kalvio::ids::password::kTemplate, {script::Type(kalvio::ids::password::kPasswordField, "572"),
                                                      script::Click(kalvio::ids::password::kOkButton)});
    backend.OnOpen(kalvio::ids::sensor_console::kTemplate,
                   {script::Menu(kalvio::ids::sensor_console::kStart), WaitForValues(),
                    script::Menu(kalvio::ids::sensor_console::kPassword),
                    script::Menu(kalvio::ids::sensor_console::kAdcCalibration), script::Do([&](ui::Dialog& d) {
                        auto& console = static_cast<CDektaDlg&>(d);
                        // The whole timer map is compared: after the wizard exactly one timer is
                        // pending, the restart one with its 400 ms.
                        EXPECT_EQ(d.Timers(), (std::map<int, int>{{CDektaDlg::kWizardRestartTimer, 400}}));
                        // The old worker may still be finishing a poll. Counting before it has
                        // ended would let that last request pass for the restarted polling. The
                        // dialog goes on being served during the wait, for at most 5 seconds.
                        d.WaitServing([&] { return !console.Polling().WorkerActive(); }, 5s);
                        beforeRestart = peer.Requests().size();
                    }),
                    script::FireTimer(CDektaDlg::kWizardRestartTimer), WaitForPolls(peer, 0),
                    script::WaitUntil([&](ui::Dialog&) { return peer.Requests().size() > beforeRestart; }),
                    script::Do([](ui::Dialog& d) {
                        // The restart must happen once: a timer left running would try to start
                        // polling again every 400 ms.
                        EXPECT_FALSE(d.TimerActive(CDektaDlg::kWizardRestartTimer));
                        EXPECT_TRUE(static_cast<CDektaDlg&>(d).Polling().WorkerActive());
                    }),
                    script::Menu(kalvio::ids::sensor_console::kExit)});
    CDektaDlg console(kalvio::link::kDirectMode, dialogs);
    console.RunModal();
    EXPECT_EQ(opened, std::vector<std::string>{"adcCalibration link 0"});
    EXPECT_EQ(peer.Garbled(), 0);
}

// Each way the user can stop the console while the restart after the ADC wizard is
// still pending: the restart is cancelled and nothing polls afterwards.
struct StopCase : NamedCase {
    ui::Step action;
    // True when the action also ends the console, after which the script can give it no further
    // steps.
    bool closes;
};

class DektaWizardRestart : public DektaServices, public ::testing::WithParamInterface<StopCase> {};

// The restart timer is pending but is not fired by the script, so what counts is that the action
// removes it and leaves no worker behind.
TEST_P(DektaWizardRestart, StoppingInsideThePauseCancelsTheRestart) {
    std::size_t stoppedAt = 0;
    std::vector<ui::Step> steps = {
        script::Menu(kalvio::ids::sensor_console::kStart),
        WaitForValues(),
        script::Menu(kalvio::ids::sensor_console::kPassword),
        script::Menu(kalvio::ids::sensor_console::kAdcCalibration),
        script::Do([](ui::Dialog& d) { EXPECT_TRUE(d.TimerActive(CDektaDlg::kWizardRestartTimer)); }),
        GetParam().action};
    // Only the stop command leaves a window to inspect, so its checks and the closing step are
    // added for that case. Escape and exit have already closed the console, and are judged after
    // RunModal by the worker and the dialog result.
    if (!GetParam().closes)
        steps.insert(steps.end(), {script::Do([&](ui::Dialog& d) {
                                       auto& console = static_cast<CDektaDlg&>(d);
                                       EXPECT_FALSE(d.TimerActive(CDektaDlg::kWizardRestartTimer));
                                       EXPECT_FALSE(console.Polling().WorkerActive());
                                       EXPECT_EQ(console.State(), MenuState::Stopped);
                                       stoppedAt = peer.Requests().size();
                                   }),
                                   script::Menu(kalvio::ids::sensor_console::kExit)});
    backend.OnOpen(kalvio::ids::password::kTemplate, {script::Type(kalvio::ids::password::kPasswordField, "572"),
                                                      script::Click(kalvio::ids::password::kOkButton)});
    backend.OnOpen(kalvio::ids::sensor_console::kTemplate, steps);
    CDektaDlg console(kalvio::link::kDirectMode, dialogs);
    console.RunModal();
    EXPECT_FALSE(console.Polling().WorkerActive());
    if (!GetParam().closes) {
        EXPECT_EQ(peer.Requests().size(), stoppedAt);
    }
    // The password dialog closed earlier in the script, so the last entry is the console's own
    // result.
    EXPECT_EQ(backend.Closed().back().result, ui::kIdCancel);
    EXPECT_THAT(backend.Errors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(UserActions, DektaWizardRestart,
                         ::testing::Values(StopCase{{"Stop"}, script::Menu(kalvio::ids::sensor_console::kStop), false},
                                           StopCase{{"Escape"}, script::Escape(), true},
                                           StopCase{{"Exit"}, script::Menu(kalvio::ids::sensor_console::kExit), true}),
                         kCaseName);

// A worker held in its pause past the stop's bound: "Остановить", Escape and "Выход"
// each say so and leave the console open and running; once the worker has ended the
// same commands work.
TEST_F(DektaTest, AStopPastItsBoundTellsTheUserAndKeepsTheConsole) {
    // Holds the worker inside its pause until Open is called. The script waits for that pause
    // first, because a worker caught elsewhere could end in time and the first stop would succeed.
    PauseGate gate;
    // One step used after each of the three attempts, so a partial stop that changed the state or
    // ended the dialog is caught at the attempt that caused it.
    const auto stillRunning = script::Do([](ui::Dialog& d) {
        EXPECT_FALSE(d.Ended());
        EXPECT_EQ(static_cast<CDektaDlg&>(d).State(), MenuState::Running);
    });
    backend.OnOpen(
        kalvio::ids::sensor_console::kTemplate,
        {script::Menu(kalvio::ids::sensor_console::kStart), WaitForValues(),
         script::Do([&](ui::Dialog&) { ASSERT_TRUE(gate.WaitUntilPaused(1)); }),
         script::Menu(kalvio::ids::sensor_console::kStop), stillRunning, script::Escape(), stillRunning,
         script::Menu(kalvio::ids::sensor_console::kExit), stillRunning, script::Do([&](ui::Dialog&) { gate.Open(); }),
         script::Menu(kalvio::ids::sensor_console::kStop),
         script::Do([](ui::Dialog& d) { EXPECT_EQ(static_cast<CDektaDlg&>(d).State(), MenuState::Stopped); }),
         script::Menu(kalvio::ids::sensor_console::kExit)});
    // The last argument shortens the bound of a stop to 50 ms, so three attempts that run into it
    // cost little time.
    CDektaDlg console(kalvio::link::kDirectMode, dialogs, 50ms);
    EXPECT_EQ(console.RunModal(), ui::kIdCancel);
    // Exactly three messages, one for each blocked attempt; the stop and the exit after the gate
    // opens must add none.
    EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>(3, ui::Worker::kStuckMessage));
    EXPECT_FALSE(console.Polling().WorkerActive());
}

// A sensor unit reached through an indicator unit's routing window.
struct RoutedCase : NamedCase {
    bool tcp;
    int base;
};

// Derives from ConsoleTest and not from DektaTest, since each case chooses its own kind of peer
// and has to open the link before the console exists.
class DektaRouted : public ConsoleTest, public ::testing::WithParamInterface<RoutedCase> {};

TEST_P(DektaRouted, PollsTheRoutingWindowAndClosesItselfWhenTheUnitIsLost) {
    const auto c = GetParam();
    RegisterBank bank(c.tcp);
    // The unit's registers sit at an offset inside the indicator unit's: the concentration is in
    // 830 with base 800 and in 1230 with base 1200. Register 31 is 0 here, so the adjustment bit
    // is clear.
    for (auto [r, v] : {std::pair{0, 20}, {1, 40}, {26, 0x1234}, {27, 77}, {28, 4000}, {30, 1256}, {31, 0}})
        bank.Set(c.base + r, static_cast<std::uint16_t>(v));
    // Declared after the bank and before the link, so destruction closes the link first, then ends
    // the peer, and only then frees the registers it answers from.
    std::unique_ptr<ScriptedPeer> peer;
    std::unique_ptr<CConnect> link;
    if (c.tcp) {
        auto tcp = std::make_unique<ScriptedTcpPeer>(bank.AsResponder());
        WriteSettings({{"AddressIP", "127.0.0.1"},
                       {"PortEthernet", std::to_string(tcp->Port())},
                       {"NumberDevice", "1"},
                       {"TypeConnect", "2"}});
        // The settings with the peer's port must be stored before Open, which takes the address
        // from them. The typed pointer is kept until the link is open and is then moved to the
        // common one.
        auto tcpLink = std::make_unique<CTcpLink>();
        ASSERT_EQ(tcpLink->Open(), 1);
        link = std::move(tcpLink);
        peer = std::move(tcp);
    } else {
        auto rtu = std::make_unique<ScriptedRtuPeer>(bank.AsResponder());
        WriteSettings({{"PortName", rtu->Path()}, {"BaudRate", "9600"}, {"NumberDevice", "1"}, {"TypeConnect", "1"}});
        auto serial = std::make_unique<CComPort>();
        ASSERT_EQ(serial->Open(), 1);
        link = std::move(serial);
        peer = std::move(rtu);
    }
    // Shared by all code that reads or writes a unit, so it is set before the console starts
    // polling. The fixture's destructor puts it back to 0, which keeps the offset out of the next
    // test.
    RegisterBase = c.base;

    backend.OnOpen(kalvio::ids::password::kTemplate, {script::Type(kalvio::ids::password::kPasswordField, "572"),
                                                      script::Click(kalvio::ids::password::kOkButton)});
    std::string caption;
    bool startGreyed = false, stopGreyed = false, connectGreyed = false, optionsGreyed = false;
    // There is no start step and no closing step: a routed console begins polling by itself, and
    // the silence set in the last step must be what ends it.
    backend.OnOpen(kalvio::ids::sensor_console::kTemplate,
                   {script::WaitUntil([](ui::Dialog& d) {
                        return d.Text(kalvio::ids::sensor_console::kConcentrationField) == "12.56";
                    }),
                    script::Do([&](ui::Dialog& d) {
                        caption = d.Caption();
                        startGreyed = !d.IsMenuItemEnabled(kalvio::ids::sensor_console::kStart);
                        stopGreyed = !d.IsMenuItemEnabled(kalvio::ids::sensor_console::kStop);
                        connectGreyed = !d.IsMenuItemEnabled(kalvio::ids::sensor_console::kConnect);
                    }),
                    script::Menu(kalvio::ids::sensor_console::kPassword), script::Do([&](ui::Dialog& d) {
                        optionsGreyed = !d.IsMenuItemEnabled(kalvio::ids::sensor_console::kWriteOptions);
                        // Keeps the earlier finding as well: the stop command must be greyed both
                        // before and after the password, because for a routed unit neither state
                        // offers it.
                        stopGreyed = stopGreyed && !d.IsMenuItemEnabled(kalvio::ids::sensor_console::kStop);
                        bank.MisbehaveWhen([](const RtuRequest&) { return true; }, Misbehaviour::Silent);
                    })});
    CDektaDlg console(kalvio::link::kRoutedMode, OwnDialogs());
    // The link and the unit number are given before RunModal, since polling and the caption
    // "Настройка БС №7" need them as soon as the window opens.
    console.SetLink(link.get());
    console.SetUnitNumber(7);
    EXPECT_EQ(console.RunModal(), 1);

    EXPECT_EQ(caption, "Настройка БС №7");
    EXPECT_TRUE(startGreyed && stopGreyed && connectGreyed && optionsGreyed);
    EXPECT_EQ(RegisterBase, c.base);
    EXPECT_EQ(link->IsOpen(), 1);  // the indicator console's link stays open
    const auto traffic = Traffic(*peer, c.tcp);
    // Each is satisfied by an empty list, so the traffic must first be shown to exist.
    ASSERT_FALSE(traffic.empty());
    // Holds for the unanswered requests too, and for those after the password: unlocking the
    // adjustment writes nothing to the unit.
    EXPECT_THAT(traffic, Each(Seen{3, c.base, 32, kRead}));
    link->Close();
}

INSTANTIATE_TEST_SUITE_P(Windows, DektaRouted,
                         ::testing::Values(RoutedCase{{"Serial800"}, false, 800}, RoutedCase{{"Tcp1200"}, true, 1200}),
                         kCaseName);

}  // namespace
}  // namespace kalvio::test
