#include "console/CalibrationInterval.h"

#include <charconv>
#include <string>

#include "journal/CalibrationDue.h"
#include "link/ConnectionSettings.h"
#include "platform/RegistryKey.h"

namespace kalvio::console {

int CalibrationIntervalMonths() {
    const auto stored = platform::RegistryKey(link::kSettingsKeyName).Read(kCalibrationIntervalValue, 16);
    int months = 0;
    if (!stored) return journal::kDefaultIntervalMonths;
    const auto [end, error] = std::from_chars(stored->data(), stored->data() + stored->size(), months);
    const bool whole = error == std::errc() && end == stored->data() + stored->size();
    return whole && months >= 1 && months <= kMaxIntervalMonths ? months : journal::kDefaultIntervalMonths;
}

}  // namespace kalvio::console
