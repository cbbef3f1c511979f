/*
 * Reads the two bump test limits from the settings key, each on its own, so a bad value for one
 * leaves the other as stored.
 */
#include "options/BumpSettings.h"

#include <charconv>
#include <string>

#include "link/ConnectionSettings.h"
#include "platform/RegistryKey.h"

namespace kalvio::options {

namespace {

int StoredOr(const platform::RegistryKey& key, const char* value, int min, int max, int otherwise) {
    const auto stored = key.Read(value, 16);
    if (!stored) return otherwise;
    int number = 0;
    const auto [end, error] = std::from_chars(stored->data(), stored->data() + stored->size(), number);
    // The number has to fill the whole text: "10%" stops at the percent sign, so it gives the
    // default. A value out of range is not clamped: a tolerance of 51 becomes the default, not 50.
    const bool whole = error == std::errc() && end == stored->data() + stored->size();
    return whole && number >= min && number <= max ? number : otherwise;
}

}  // namespace

bump::Limits StoredBumpLimits() {
    const platform::RegistryKey key(link::kSettingsKeyName);
    const bump::Limits defaults;
    return {StoredOr(key, kBumpToleranceValue, 1, kMaxBumpTolerancePercent, defaults.tolerancePercent),
            StoredOr(key, kBumpTimeLimitValue, kMinBumpTimeLimitSeconds, kMaxBumpTimeLimitSeconds,
                     defaults.timeLimitSeconds)};
}

}  // namespace kalvio::options
