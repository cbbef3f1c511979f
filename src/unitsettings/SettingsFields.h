#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "unitsettings/UnitSettings.h"

namespace kalvio::unitsettings {

// The blocks a unit takes its settings in, in the order a restore writes them: what moves
// the unit to another address or speed goes last, so nothing is left to send after it.
// Reference values belong to one sensing element and one output stage: never written.
enum class Block { Configuration, LowerLine, Ethernet, Network, Thresholds, PcSide, SensorLine, Reference };

// A block as messages name it: "пороги".
const char* BlockName(Block block);

struct FieldSpec {
    const char* key;    // as the file names it
    const char* label;  // as the difference window and the service record name it
    Block block;
    // The file may leave it out: the unit never tells it (the indicator unit's network
    // block), so only an engineer who typed it in has it written.
    bool optional = false;
};

// The fields of a kind, in the order the file and the difference window list them.
const std::vector<FieldSpec>& FieldsOf(UnitKind kind);
const FieldSpec* FindField(UnitKind kind, const std::string& key);
// Whether `value` is one the unit can take for `key` (a number in its range, a known line
// speed, an address); false for a key the kind has not.
bool ValidValue(UnitKind kind, const std::string& key, const std::string& value);
// A settings' values that may only stand together (threshold 1 not above threshold 2,
// the new-unit entry last); the reason when they do not, else empty.
std::string Inconsistency(const UnitSettings& settings);

// A whole number of digits alone, at most `max`; nothing for any other text.
std::optional<std::uint16_t> WholeNumber(const std::string& text, unsigned max = 65535);
// "5, 7, 9, 25" as IDs 1..255; empty when any part is none.
std::vector<std::uint16_t> ParseIds(const std::string& text);

}  // namespace kalvio::unitsettings
