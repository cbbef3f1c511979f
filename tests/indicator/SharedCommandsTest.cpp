// The commands every console has, alike in both consoles: the dialogs they open and the
// windows of the dialog table, greyed by the console's state.
#include "ConsoleFixture.h"
#include "NamedCase.h"
#include "indicator/KalvioDlg.h"
#include "resources/ids/IndicatorConsoleIds.h"
#include "resources/ids/SensorConsoleIds.h"
#include "resources/ids/TrafficMonitorIds.h"
#include "sensor/Dekta.h"

namespace kalvio::test {
namespace {

using console::ConsoleState;
using console::SharedConsole;
using console::SharedDialogs;
namespace script = ui::script;

// One console: its window, the ids its menu gives the shared commands, and how it is run.
struct ConsoleCase : NamedCase {
    // window is the dialog template that the script is registered under; the other three are the
    // commands this console's own menu uses.
    int window, exit, help, about;
    // Builds the console with the given shared dialogs and runs it modally, so it returns only
    // after the script has chosen the exit command.
    std::function<void(const SharedDialogs&)> run;
    // Together with show, this hides the concrete dialog class, so the tests below work for a
    // further console once it has a row in the instantiation.
    std::function<SharedConsole&(ui::Dialog&)> shared;
    std::function<void(ui::Dialog&, ConsoleState)> show;
};

class EveryConsole : public ConsoleTest, public ::testing::WithParamInterface<ConsoleCase> {};

TEST_P(EveryConsole, OpensHelpAndAboutFromItsMenu) {
    const ConsoleCase& c = GetParam();
    int help = 0, about = 0;
    SharedDialogs shared;
    // Counters stand in for the real windows, so the test sees which handler a command reached,
    // and that it ran once, without a further dialog to script.
    shared.help = [&] { ++help; };
    shared.about = [&] { ++about; };
    backend.OnOpen(c.window, {script::Menu(c.help), script::Menu(c.about), script::Menu(c.exit)});
    c.run(shared);
    EXPECT_EQ(help, 1);
    EXPECT_EQ(about, 1);
}

// A new window of both consoles is one row of the dialog table.
TEST_P(EveryConsole, GreysAndRunsAWindowOfItsDialogTableByTheRow) {
    const ConsoleCase& c = GetParam();
    // Borrows the ID of a command that both menus carry. The table is replaced below, so choosing
    // it runs the test's own function and not the traffic monitor.
    const int command = kalvio::ids::traffic_monitor::kOpenCommand;
    SharedConsole* openedFrom = nullptr;
    SharedConsole* console = nullptr;
    SharedDialogs shared;
    // One row holds the command, the states in which it is offered and the function that opens the
    // window. Stopped is not listed, so the item has to be grey there.
    shared.windows = {{command, {ConsoleState::Running}, [&](SharedConsole& from) { openedFrom = &from; }}};
    // Both start as the opposite of what is expected, so a step that never ran would fail the
    // checks.
    bool offeredStopped = true, offeredRunning = false;
    backend.OnOpen(c.window,
                   {script::Do([&](ui::Dialog& d) {
                        console = &c.shared(d);
                        // Read before any state is set, so this checks the state in which the
                        // console opens.
                        offeredStopped = d.IsMenuItemEnabled(command);
                        // Sets the menu's state without connecting, so no simulated unit is
                        // needed.
                        c.show(d, ConsoleState::Running);
                        offeredRunning = d.IsMenuItemEnabled(command);
                    }),
                    script::Menu(command), script::Do([&](ui::Dialog& d) { c.show(d, ConsoleState::Stopped); }),
                    script::Menu(c.exit)});
    c.run(shared);
    EXPECT_FALSE(offeredStopped);
    EXPECT_TRUE(offeredRunning);
    // Without this, two null pointers would satisfy the comparison below.
    EXPECT_NE(console, nullptr);
    // The row's function must receive the very console that the command came from. Only addresses
    // are compared: the console is a temporary inside run and is gone by now, so neither pointer
    // may be dereferenced here.
    EXPECT_EQ(openedFrom, console);
}

// Unchecked casts, valid because each case hands its dialog to the cast that matches its own
// window template. Pairing them wrongly in a row would be undefined behaviour.
sensor::CDektaDlg& Sensor(ui::Dialog& d) { return static_cast<sensor::CDektaDlg&>(d); }
indicator::CKalvioDlg& Indicator(ui::Dialog& d) { return static_cast<indicator::CKalvioDlg&>(d); }

namespace sensor_ids = kalvio::ids::sensor_console;
namespace indicator_ids = kalvio::ids::indicator_console;

INSTANTIATE_TEST_SUITE_P(
    Consoles, EveryConsole,
    ::testing::Values(ConsoleCase{{"Sensor"},
                                  sensor_ids::kTemplate,
                                  sensor_ids::kExit,
                                  sensor_ids::kHelp,
                                  sensor_ids::kAbout,
                                  [](const SharedDialogs& shared) {
                                      sensor::SensorServiceDialogs dialogs;
                                      dialogs.shared = shared;
                                      // Direct mode runs the sensor console by itself, with no
                                      // indicator console routing to it.
                                      sensor::CDektaDlg(kalvio::link::kDirectMode, dialogs).RunModal();
                                  },
                                  [](ui::Dialog& d) -> SharedConsole& { return Sensor(d); },
                                  [](ui::Dialog& d, ConsoleState state) { Sensor(d).SetMenuState(state); }},
                      ConsoleCase{{"Indicator"},
                                  indicator_ids::kTemplate,
                                  indicator_ids::kExit,
                                  indicator_ids::kHelp,
                                  indicator_ids::kAbout,
                                  [](const SharedDialogs& shared) {
                                      indicator::IndicatorDialogs dialogs;
                                      dialogs.shared = shared;
                                      indicator::CKalvioDlg(dialogs).RunModal();
                                  },
                                  [](ui::Dialog& d) -> SharedConsole& { return Indicator(d); },
                                  [](ui::Dialog& d, ConsoleState state) { Indicator(d).SetMenuState(state); }}),
    kCaseName);

}  // namespace
}  // namespace kalvio::test
