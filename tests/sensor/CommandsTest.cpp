// The sensor console's command table against its menu and window, the greying of each
// state, and the commands every console has reaching their dialogs.
#include <set>

#include "ConsoleCommands.h"
#include "ConsoleFixture.h"
#include "NamedCase.h"
#include "app/Consoles.h"
#include "resources/ids/BumpTestIds.h"
#include "resources/ids/LineScanIds.h"
#include "resources/ids/ReadingsLogIds.h"
#include "resources/ids/SensorConsoleIds.h"
#include "resources/ids/ServiceJournalIds.h"
#include "resources/ids/TrafficMonitorIds.h"
#include "resources/ids/UnitSettingsIds.h"
#include "sensor/Dekta.h"

namespace kalvio::test {
namespace {

using sensor::CDektaDlg;
using sensor::MenuState;
namespace c = kalvio::ids::sensor_console;
namespace script = ui::script;

TEST(SensorCommands, EveryMenuCommandHasOneRowAndEveryRowIsInTheMenuOrTheWindow) {
    resources::InstallResources();
    const auto& table = CDektaDlg::Commands();
    ExpectOneRowPerMenuCommand(table, app::SensorConsoleDialogs().shared.windows, resources::MenuById(c::kMenu));
    EXPECT_EQ(CommandsAt(table, console::Place::Button), std::multiset<int>{c::kZeroButton});
    bool zeroButtonInWindow = false;
    for (const auto& control : resources::DialogTemplateById(c::kTemplate).controls)
        zeroButtonInWindow |= control.id == c::kZeroButton;
    EXPECT_TRUE(zeroButtonInWindow);
}

// One state of the console and what it offers: 1 offered, 0 greyed.
struct GreyingCase : NamedCase {
    MenuState state;
    int start, stop, connect, password, service, readRegisters, writeOptions, zeroButton, bumpTest;
};

class SensorGreying : public ConsoleTest, public ::testing::WithParamInterface<GreyingCase> {};

TEST_P(SensorGreying, EachStateOffersWhatItAllows) {
    const GreyingCase g = GetParam();
    std::map<int, bool> offered;
    backend.OnOpen(c::kTemplate,
                   {script::Do([&](ui::Dialog& d) {
                        auto& console = static_cast<CDektaDlg&>(d);
                        // Through every other state first: nothing may stay from them.
                        for (MenuState other : {MenuState::Stopped, MenuState::Running, MenuState::IndicatorLinked,
                                                MenuState::Adjustment, MenuState::IndicatorAdjustment})
                            console.SetMenuState(other);
                        console.SetMenuState(g.state);
                        offered = OfferedCommands(CDektaDlg::Commands(), d);
                        console.SetMenuState(MenuState::Stopped);
                    }),
                    script::Menu(c::kExit)});
    CDektaDlg(kalvio::link::kDirectMode).RunModal();
    std::map<int, bool> expected = {{c::kStart, g.start},
                                    {c::kStop, g.stop},
                                    {c::kConnect, g.connect},
                                    {kalvio::ids::line_scan::kOpenCommand, g.connect},
                                    {c::kPassword, g.password},
                                    {c::kReadRegisters, g.readRegisters},
                                    {c::kWriteOptions, g.writeOptions},
                                    {c::kZeroButton, g.zeroButton},
                                    {kalvio::ids::bump_test::kOpenCommand, g.bumpTest}};
    for (int service : {c::kThresholds, c::kAdcCalibration, c::kDacCalibration, c::kDacTest, c::kOutputTest})
        expected[service] = g.service;
    for (int always : {c::kExit, c::kHelp, c::kAbout}) expected[always] = true;
    // Saved from a unit it reads; written as the service dialogs write.
    expected[kalvio::ids::unit_settings::kSaveCommand] = g.readRegisters;
    expected[kalvio::ids::unit_settings::kRestoreCommand] = g.service;
    EXPECT_EQ(offered, expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, SensorGreying, ::testing::Values(
    // The bump test only reads: offered while polling, without the password.
    //                                                          start stop conn pass serv read opts zero bump
    GreyingCase{{"Stopped"}, MenuState::Stopped,                    1,   0,   1,   0,   0,   0,   0,   0,   0},
    GreyingCase{{"Running"}, MenuState::Running,                    0,   1,   0,   1,   0,   1,   0,   1,   1},
    GreyingCase{{"IndicatorLinked"}, MenuState::IndicatorLinked,    0,   0,   0,   1,   0,   1,   0,   0,   1},
    GreyingCase{{"Adjustment"}, MenuState::Adjustment,              0,   1,   0,   0,   1,   1,   1,   1,   1},
    // A routed unit's line settings are the indicator unit's, and only its console stops it.
    GreyingCase{{"IndicatorAdjustment"}, MenuState::IndicatorAdjustment, 0, 0, 0,  0,   1,   1,   0,   1,   1}),
    kCaseName);
// clang-format on

// The right password opens the adjustment of the unit as the console reaches it; the
// state says how, so a routed unit needs no indicator unit here.
struct PasswordCase : NamedCase {
    int mode;
    MenuState before, after;
};

class SensorPassword : public ConsoleTest, public ::testing::WithParamInterface<PasswordCase> {};

TEST_P(SensorPassword, OpensTheAdjustmentOfTheUnitAsItIsReached) {
    const PasswordCase p = GetParam();
    sensor::SensorServiceDialogs dialogs;
    dialogs.password = [] { return true; };
    MenuState after = MenuState::Stopped;
    backend.OnOpen(c::kTemplate, {script::Do([&](ui::Dialog& d) { static_cast<CDektaDlg&>(d).SetMenuState(p.before); }),
                                  script::Menu(c::kPassword), script::Do([&](ui::Dialog& d) {
                                      after = static_cast<CDektaDlg&>(d).State();
                                      static_cast<CDektaDlg&>(d).SetMenuState(MenuState::Stopped);
                                  }),
                                  script::Menu(c::kExit)});
    CDektaDlg(p.mode, dialogs).RunModal();
    EXPECT_EQ(after, p.after);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SensorPassword,
    ::testing::Values(PasswordCase{{"Direct"}, kalvio::link::kDirectMode, MenuState::Running, MenuState::Adjustment},
                      PasswordCase{{"NewUnit"}, kalvio::link::kNewUnitMode, MenuState::Running, MenuState::Adjustment},
                      PasswordCase{{"Routed"},
                                   kalvio::link::kDirectMode,
                                   MenuState::IndicatorLinked,
                                   MenuState::IndicatorAdjustment}),
    kCaseName);

TEST_F(ConsoleTest, TheSensorRegisterReaderGetsTheConsoleSessionAndItsMode) {
    int mode = -1;
    sensor::SensorServiceDialogs dialogs;
    dialogs.shared.registerReader = [&](const console::ConsoleSession& session) { mode = session.Mode(); };
    backend.OnOpen(c::kTemplate,
                   {script::Do([](ui::Dialog& d) { static_cast<CDektaDlg&>(d).SetMenuState(MenuState::Running); }),
                    script::Menu(c::kReadRegisters), script::Menu(c::kExit)});
    CDektaDlg(kalvio::link::kNewUnitMode, dialogs).RunModal();
    EXPECT_EQ(mode, kalvio::link::kNewUnitMode);
}

}  // namespace
}  // namespace kalvio::test
