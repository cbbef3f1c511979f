// The indicator console's command table against its menu, the greying of each state,
// and the commands every console has reaching their dialogs.
#include <set>

#include "ConsoleCommands.h"
#include "IndicatorFixture.h"
#include "NamedCase.h"
#include "app/Consoles.h"
#include "resources/ids/LineScanIds.h"
#include "resources/ids/ServiceJournalIds.h"
#include "resources/ids/SurveyIds.h"
#include "resources/ids/TrafficMonitorIds.h"
#include "resources/ids/UnitSettingsIds.h"

namespace kalvio::test {
namespace {

using console::ConsoleState;
using indicator::CKalvioDlg;
namespace script = ui::script;

// Resources are installed first because the menu is looked up in them by its id. The table is then
// checked against that menu together with the shared windows, so a command added to one side alone
// fails here.
TEST(IndicatorCommands, EveryMenuCommandHasOneRowAndEveryRowIsInTheMenu) {
    resources::InstallResources();
    const auto& table = CKalvioDlg::Commands();
    ExpectOneRowPerMenuCommand(table, app::IndicatorConsoleDialogs().shared.windows,
                               resources::MenuById(console_ids::kMenu));
    // No command of this console is placed on a button: its commands are reached through the
    // menus.
    EXPECT_TRUE(CommandsAt(table, console::Place::Button).empty());
}

// One state of the console and what it offers: 1 offered, 0 greyed.
struct GreyingCase : NamedCase {
    // The state set last, after all three states have been passed through.
    ConsoleState state;
    int start, stop, connect, configure, options;
};

class IndicatorGreying : public IndicatorConsoleTest, public ::testing::WithParamInterface<GreyingCase> {};

// The states are set directly on the open dialog, without a link or polling, so just the mapping
// from state to greying is under test.
TEST_P(IndicatorGreying, EachStateOffersWhatItAllows) {
    const GreyingCase g = GetParam();
    std::map<int, bool> offered;
    backend.OnOpen(
        console_ids::kTemplate,
        {script::Do([&](ui::Dialog& d) {
             // Through every other state first: nothing may stay from them.
             for (ConsoleState other : {ConsoleState::Stopped, ConsoleState::Connecting, ConsoleState::Running})
                 Console(d).SetMenuState(other);
             // Set last, so that an item the earlier states left enabled or greyed, and this one
             // fails to touch, shows up in the result.
             Console(d).SetMenuState(g.state);
             // Read while the dialog is still open; the comparison waits until the script has
             // ended.
             offered = OfferedCommands(CKalvioDlg::Commands(), d);
         }),
         script::Menu(console_ids::kExit)});
    CKalvioDlg(dialogs).RunModal();
    // Connecting and the line scan share one flag, and so do the configuration and the survey:
    // each pair must be greyed together.
    std::map<int, bool> expected = {
        {console_ids::kStart, g.start},         {console_ids::kStop, g.stop},
        {console_ids::kConnect, g.connect},     {kalvio::ids::line_scan::kOpenCommand, g.connect},
        {console_ids::kConfigure, g.configure}, {kalvio::ids::survey::kOpenCommand, g.configure}};
    // The explicit int gives ids from different headers one common type, which a braced list in a
    // loop needs.
    for (int item : {int{console_ids::kComOptions}, int{console_ids::kTcpOptions}, int{console_ids::kLowerLineOptions},
                     int{console_ids::kDefaults}, int{kalvio::ids::unit_settings::kSaveCommand},
                     int{kalvio::ids::unit_settings::kRestoreCommand}})
        expected[item] = g.options;
    // These four are expected to be offered in all three states.
    for (int always : {console_ids::kExit, console_ids::kReadRegisters, console_ids::kHelp, console_ids::kAbout})
        expected[always] = true;
    // Whole maps are compared, so a command offered but not listed here fails as well as one with
    // the wrong state.
    EXPECT_EQ(offered, expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, IndicatorGreying, ::testing::Values(
    //                                                     start stop conn conf opts
    GreyingCase{{"Stopped"}, ConsoleState::Stopped,           1,   0,   1,   0,   0},
    GreyingCase{{"Connecting"}, ConsoleState::Connecting,     0,   1,   0,   0,   0},
    GreyingCase{{"Running"}, ConsoleState::Running,           0,   1,   0,   1,   1}),
    kCaseName);
// clang-format on

TEST_F(IndicatorConsoleTest, TheSystemMenuAboutOpensWhatTheMenuItemDoes) {
    // Counts calls rather than setting a flag, so a command delivered twice would be noticed.
    int opened = 0;
    // Replaces the shared About dialog, which the menu item uses too; the system menu's command
    // has to end in this same handler.
    dialogs.shared.about = [&] { ++opened; };
    backend.OnOpen(console_ids::kTemplate,
                   {script::Do([](ui::Dialog& d) { Console(d).DeliverCommand(CKalvioDlg::kAboutCommand); }),
                    script::Menu(console_ids::kExit)});
    CKalvioDlg(dialogs).RunModal();
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace kalvio::test
