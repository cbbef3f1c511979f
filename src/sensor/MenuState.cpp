#include "sensor/MenuState.h"

#include "sensor/DektaCommands.h"

namespace {

constexpr int kServiceItems[] = {dekta::kThresholds, dekta::kAdcCalibration, dekta::kDacCalibration, dekta::kDacTest,
                                 dekta::kOutputTest};

}  // namespace

std::optional<bool> MenuPattern::Enabled(int command) const {
    for (const auto& [id, enabled] : items)
        if (id == command) return enabled;
    return std::nullopt;
}

MenuPattern MenuPatternFor(MenuState state, int consoleMode) {
    const bool direct = consoleMode != dekta::kIndicatorMode;
    const bool stopped = state == MenuState::Stopped;
    const bool adjustment = state == MenuState::Adjustment;
    MenuPattern pattern;
    pattern.items = {
        {dekta::kStart, stopped},
        {dekta::kConnect, stopped},
        {dekta::kStop, state == MenuState::Running || (adjustment && direct)},
        {dekta::kPassword, state == MenuState::Running || state == MenuState::IndicatorLinked},
        {dekta::kReadRegisters, !stopped},
    };
    for (int item : kServiceItems) pattern.items.emplace_back(item, adjustment);
    // Through an indicator unit the unit's line settings are the indicator's business.
    if (!(adjustment && !direct)) pattern.items.emplace_back(dekta::kWriteOptions, adjustment);
    pattern.zeroButton = state == MenuState::Running || adjustment;
    return pattern;
}
