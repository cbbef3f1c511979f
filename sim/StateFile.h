#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "IndicatorUnit.h"
#include "SensorUnit.h"

// The simulator's non-volatile memory on disk: what each sensor unit stored and the
// indicator unit's settings, as plain text lines.
namespace kalvio::sim {

struct SavedState {
    std::map<int, SensorUnit::Registers> sensors;  // by position in the simulator
    std::optional<IndicatorUnit::Block> block;
    std::optional<IndicatorUnit::Network> network;
    std::optional<std::vector<std::uint16_t>> entryIds;
};

// A missing file reads as an empty state; lines that make no sense are skipped.
SavedState ReadStateFile(const std::string& path);
// Replaces the file atomically; false when it cannot be written.
bool WriteStateFile(const std::string& path, const SavedState& state);

}  // namespace kalvio::sim
