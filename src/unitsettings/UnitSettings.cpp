/*
 * Looks a setting up by a linear, case-sensitive scan of the fields, so a repeated key yields its
 * first value and Has tells an empty value from a missing one.
 */
#include "unitsettings/UnitSettings.h"

#include <algorithm>

namespace kalvio::unitsettings {

std::string UnitSettings::Value(const std::string& key) const {
    const auto found = std::find_if(fields.begin(), fields.end(), [&](const Field& f) { return f.key == key; });
    return found == fields.end() ? std::string() : found->value;
}

bool UnitSettings::Has(const std::string& key) const {
    return std::any_of(fields.begin(), fields.end(), [&](const Field& f) { return f.key == key; });
}

}  // namespace kalvio::unitsettings
