#include "sensor/MenuState.h"

#include "link/UnitModes.h"
#include "resources/ids/LineScanIds.h"
#include "resources/ids/SensorConsoleIds.h"

namespace kalvio::sensor {

namespace {

constexpr int kServiceItems[] = {ids::sensor_console::kThresholds, ids::sensor_console::kAdcCalibration,
                                 ids::sensor_console::kDacCalibration, ids::sensor_console::kDacTest,
                                 ids::sensor_console::kOutputTest};

}  // namespace

std::optional<bool> MenuPattern::Enabled(int command) const {
    for (const auto& [id, enabled] : items)
        if (id == command) return enabled;
    return std::nullopt;
}

MenuPattern MenuPatternFor(MenuState state, int consoleMode) {
    const bool direct = consoleMode != link::kRoutedMode;
    const bool stopped = state == MenuState::Stopped;
    const bool adjustment = state == MenuState::Adjustment;
    MenuPattern pattern;
    pattern.items = {
        {ids::sensor_console::kStart, stopped},
        {ids::sensor_console::kConnect, stopped},
        // The scan needs the port to itself, as connecting anew does.
        {ids::line_scan::kOpenCommand, stopped},
        {ids::sensor_console::kStop, state == MenuState::Running || (adjustment && direct)},
        {ids::sensor_console::kPassword, state == MenuState::Running || state == MenuState::IndicatorLinked},
        {ids::sensor_console::kReadRegisters, !stopped},
    };
    for (int item : kServiceItems) pattern.items.emplace_back(item, adjustment);
    // Through an indicator unit the unit's line settings are the indicator's business.
    if (!(adjustment && !direct)) pattern.items.emplace_back(ids::sensor_console::kWriteOptions, adjustment);
    pattern.zeroButton = state == MenuState::Running || adjustment;
    return pattern;
}

}  // namespace kalvio::sensor
