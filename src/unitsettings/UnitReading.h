#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "link/LinkFwd.h"
#include "model/PollSnapshot.h"
#include "unitsettings/UnitSettings.h"

namespace kalvio::unitsettings {

// What a sensor unit's poll block holds, as its settings; the indicator unit's from its
// configuration block and the IDs of its entries. The network block cannot be read back.
UnitSettings SensorSettings(const model::PollWords& words);
UnitSettings IndicatorSettings(const std::uint16_t* block, const std::vector<std::uint16_t>& ids);

// The settings the unit on `link` holds now, read off the window thread; nothing when it
// did not answer (the link has told the user why). A sensor unit is read at the
// register base its console reaches it at.
std::optional<UnitSettings> ReadUnitSettings(link::CConnect& link, UnitKind kind);

// The IDs of the indicator unit's `count` configuration entries; nothing when one read failed.
std::optional<std::vector<std::uint16_t>> ReadEntryIds(link::CConnect& link, int count);

}  // namespace kalvio::unitsettings
