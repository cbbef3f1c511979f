#pragma once
#include <string>
#include <vector>

#include "scan/UnitIdentity.h"

namespace kalvio::unitsettings {

using scan::UnitKind;

// One setting as the file writes it: "threshold1" = "20".
struct Field {
    std::string key;
    std::string value;
    bool operator==(const Field&) const = default;
};

// A unit's settings, read from the unit or from its file, in the order its kind lists them.
struct UnitSettings {
    UnitKind kind = UnitKind::Sensor;
    std::vector<Field> fields;

    // The value of `key`; empty when the settings leave it out.
    std::string Value(const std::string& key) const;
    bool Has(const std::string& key) const;
    bool operator==(const UnitSettings&) const = default;
};

}  // namespace kalvio::unitsettings
