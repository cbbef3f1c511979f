#pragma once
#include <optional>
#include <vector>

#include "journal/Recorder.h"
#include "link/LinkFwd.h"
#include "unitsettings/SettingsFields.h"

namespace kalvio::unitsettings {

// In the service record: one entry for each block the unit was sent.
inline constexpr const char* kProcedure = "Настройки из файла";

struct RestoreResult {
    std::vector<Block> taken;      // the blocks the unit confirmed, in the order sent
    std::optional<Block> refused;  // the block it did not confirm; nothing after it was sent
    bool Completed() const { return !refused; }
    bool Took(Block block) const;
};

// Writes the file's values of `blocks` into the unit on `link`, in the order given,
// through the sequences the unit's own dialogs use: stored writes with their bracket
// for a sensor unit, the write buffer and the apply commands for the indicator unit,
// the configuration load for its entries. Stops at the first block the unit did not
// confirm. Each block sent is recorded with the unit's values as found (`unit`) and
// the file's. The connection settings follow an address, speed or network address the
// indicator unit confirmed, as its option dialogs do. Runs off the window thread.
RestoreResult Restore(link::CConnect& link, const UnitSettings& unit, const UnitSettings& file,
                      const std::vector<Block>& blocks, journal::Recorder* record);

}  // namespace kalvio::unitsettings
