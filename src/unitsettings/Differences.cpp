/*
 * Lists the writable fields where a settings file departs from the unit, compared as text, then
 * reduces that list to the distinct blocks `Restore` has to send.
 */
#include "unitsettings/Differences.h"

#include <algorithm>

namespace kalvio::unitsettings {

std::vector<Difference> Compare(const UnitSettings& unit, const UnitSettings& file, const std::vector<Block>& leftOut) {
    std::vector<Difference> out;
    for (const FieldSpec& spec : FieldsOf(file.kind)) {
        if (spec.block == Block::Reference || !file.Has(spec.key)) continue;
        if (std::find(leftOut.begin(), leftOut.end(), spec.block) != leftOut.end()) continue;
        // Mask and gateway are never in what `IndicatorSettings` reads, so a file that gives them
        // always shows them as differences.
        const std::string inUnit = unit.Has(spec.key) ? unit.Value(spec.key) : kNotReadable;
        if (inUnit != file.Value(spec.key)) out.push_back({spec.label, inUnit, file.Value(spec.key), spec.block});
    }
    return out;
}

std::vector<Block> BlocksOf(const std::vector<Difference>& differences) {
    std::vector<Block> blocks;
    for (const Difference& d : differences)
        if (std::find(blocks.begin(), blocks.end(), d.block) == blocks.end()) blocks.push_back(d.block);
    // Sorts by enumerator, whose declaration order is the write order.
    std::sort(blocks.begin(), blocks.end());
    return blocks;
}

}  // namespace kalvio::unitsettings
