/*
 * Checks which menu commands are enabled in each state of the sensor console. MenuPatternFor turns
 * a state and a link mode into a pattern, and the table lists the expected answer for each command
 * or group of commands. The test only looks at the returned pattern, so no window or menu is
 * involved.
 */
#include <gtest/gtest.h>

#include "NamedCase.h"
#include "resources/ids/LineScanIds.h"
#include "resources/ids/SensorConsoleIds.h"
#include "sensor/MenuState.h"

namespace kalvio::test {

using namespace kalvio::sensor;
namespace {

// One row of the state table; -1 marks an item the state leaves as it is.
struct MenuCase : NamedCase {
    MenuState state;
    // The mode changes the outcome in Adjustment: with 5 and 25 stop and writeOptions are enabled,
    // while with 3 stop is disabled and writeOptions is left as it is. Running gives the same row
    // for 5 and 25.
    int mode;
    // `connect` also stands for the line scan command, and `service` for five commands that must
    // switch together; they are enabled in the Adjustment rows alone.
    int start, connect, stop, password, service, readRegisters, writeOptions;
    bool zeroButton;
};

class MenuStates : public ::testing::TestWithParam<MenuCase> {};

int Shown(const MenuPattern& pattern, int command) {
    // Enabled returns an optional, so "disabled" and "not touched by this state" are different
    // answers. Mapping them to 0 and −1 lets one int column in the table hold all three outcomes.
    const auto enabled = pattern.Enabled(command);
    return enabled ? *enabled : -1;
}

TEST_P(MenuStates, EnableWhatTheStateAllows) {
    const MenuCase c = GetParam();
    const MenuPattern p = MenuPatternFor(c.state, c.mode);
    EXPECT_EQ(Shown(p, kalvio::ids::sensor_console::kStart), c.start);
    EXPECT_EQ(Shown(p, kalvio::ids::sensor_console::kConnect), c.connect);
    // The scan needs the port free, as connecting anew does.
    EXPECT_EQ(Shown(p, kalvio::ids::line_scan::kOpenCommand), c.connect);
    EXPECT_EQ(Shown(p, kalvio::ids::sensor_console::kStop), c.stop);
    EXPECT_EQ(Shown(p, kalvio::ids::sensor_console::kPassword), c.password);
    for (int item : {kalvio::ids::sensor_console::kThresholds, kalvio::ids::sensor_console::kAdcCalibration,
                     kalvio::ids::sensor_console::kDacCalibration, kalvio::ids::sensor_console::kDacTest,
                     kalvio::ids::sensor_console::kOutputTest})
        EXPECT_EQ(Shown(p, item), c.service) << item;
    EXPECT_EQ(Shown(p, kalvio::ids::sensor_console::kReadRegisters), c.readRegisters);
    EXPECT_EQ(Shown(p, kalvio::ids::sensor_console::kWriteOptions), c.writeOptions);
    // A plain bool, unlike the commands: the pattern always decides this button and has no "leave
    // as it is" for it.
    EXPECT_EQ(p.zeroButton, c.zeroButton);
    // Exit and help are never greyed, so the state leaves them alone.
    for (int item :
         {kalvio::ids::sensor_console::kExit, kalvio::ids::sensor_console::kHelp, kalvio::ids::sensor_console::kAbout})
        EXPECT_EQ(Shown(p, item), -1) << item;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, MenuStates, ::testing::Values(
    //                                                     start conn stop pass serv read opts zero
    MenuCase{{"Stopped"}, MenuState::Stopped, 5,              1,   1,   0,   0,   0,   0,   0,   false},
    MenuCase{{"Running"}, MenuState::Running, 5,              0,   0,   1,   1,   0,   1,   0,   true},
    MenuCase{{"RunningNewUnit"}, MenuState::Running, 25,      0,   0,   1,   1,   0,   1,   0,   true},
    MenuCase{{"IndicatorLinked"}, MenuState::IndicatorLinked, 3, 0, 0,  0,   1,   0,   1,   0,   false},
    MenuCase{{"AdjustmentDirect"}, MenuState::Adjustment, 5,  0,   0,   1,   0,   1,   1,   1,   true},
    MenuCase{{"AdjustmentNewUnit"}, MenuState::Adjustment, 25, 0,  0,   1,   0,   1,   1,   1,   true},
    MenuCase{{"AdjustmentIndicator"}, MenuState::Adjustment, 3, 0, 0,   0,   0,   1,   1,  -1,   true}),
    kCaseName);
// clang-format on

}  // namespace
}  // namespace kalvio::test
