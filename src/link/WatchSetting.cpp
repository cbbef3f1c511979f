/*
 * Stores one on/off setting as text under the settings key; "1" reads as on, and an absent or
 * different value as off.
 */
#include "link/WatchSetting.h"

#include "link/ConnectionSettings.h"
#include "platform/RegistryKey.h"

namespace kalvio::link {

namespace {
constexpr const char* kWatchModeName = "WatchMode";
constexpr const char* kOn = "1";
constexpr std::size_t kValueChars = 20;
}  // namespace

bool ReadWatchMode() {
    return platform::RegistryKey(kSettingsKeyName).Read(kWatchModeName, kValueChars).value_or("") == kOn;
}

void SaveWatchMode(bool on, PendingMessages& messages) { SaveSetting(on ? kOn : "0", kWatchModeName, messages); }

}  // namespace kalvio::link
