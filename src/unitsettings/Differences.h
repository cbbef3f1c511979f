#pragma once
#include <string>
#include <vector>

#include "unitsettings/SettingsFields.h"

namespace kalvio::unitsettings {

// A field the unit and the file hold differently: what the difference window lists.
struct Difference {
    std::string label;
    std::string inUnit;  // kNotReadable where the unit cannot be asked
    std::string inFile;
    Block block;
    bool operator==(const Difference&) const = default;
};

inline constexpr const char* kNotReadable = "не читается";

// The differences of the fields a restore may write: reference values, the blocks in
// `leftOut` and the fields the file leaves out are none. In the order of the kind's fields.
std::vector<Difference> Compare(const UnitSettings& unit, const UnitSettings& file,
                                const std::vector<Block>& leftOut = {});
// The blocks those differences fall in, in the order a restore writes them.
std::vector<Block> BlocksOf(const std::vector<Difference>& differences);

}  // namespace kalvio::unitsettings
