#pragma once
#include <optional>
#include <utility>
#include <vector>

namespace kalvio::sensor {

// What the sensor console offers in each of its states.
enum class MenuState { Stopped, Running, IndicatorLinked, Adjustment };

struct MenuPattern {
    // Command id and whether it is enabled; commands not listed keep their state.
    std::vector<std::pair<int, bool>> items;
    bool zeroButton = false;

    std::optional<bool> Enabled(int command) const;
};

MenuPattern MenuPatternFor(MenuState state, int consoleMode);

}  // namespace kalvio::sensor
