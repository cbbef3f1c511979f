#pragma once
#include <utility>
#include <vector>

#include "console/Commands.h"

namespace kalvio::sensor {

// What the sensor console offers in each of its states: Stopped, Running,
// IndicatorLinked, Adjustment, and IndicatorAdjustment for a routed unit.
using MenuState = console::ConsoleState;

struct MenuPattern {
    // Command id and whether it is enabled; commands the state does not grey are not listed.
    std::vector<std::pair<int, bool>> items;
    bool zeroButton = false;
};

// The console's greying in `state`, from its command table; an adjustment in the routed
// mode is that of a routed unit.
MenuPattern MenuPatternFor(MenuState state, int consoleMode);

}  // namespace kalvio::sensor
