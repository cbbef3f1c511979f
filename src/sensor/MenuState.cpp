/*
 * Derives a console state's enabled and greyed commands by filtering the console's command table.
 */
#include "sensor/MenuState.h"

#include "link/UnitModes.h"
#include "resources/ids/SensorConsoleIds.h"
#include "sensor/Dekta.h"

namespace kalvio::sensor {

MenuPattern MenuPatternFor(MenuState state, int consoleMode) {
    if (state == MenuState::Adjustment && consoleMode == link::kRoutedMode) state = MenuState::IndicatorAdjustment;
    MenuPattern pattern;
    for (const auto& command : CDektaDlg::Commands()) {
        // Commands that are not tied to a list of states have no per-state answer, so they are
        // left out of the pattern.
        if (command.available.Of() != console::Availability::Kind::InStates) continue;
        const bool offered = *command.available.In(state);
        if (command.id == ids::sensor_console::kZeroButton) {
            pattern.zeroButton = offered;
        } else {
            pattern.items.emplace_back(command.id, offered);
        }
    }
    return pattern;
}

}  // namespace kalvio::sensor
