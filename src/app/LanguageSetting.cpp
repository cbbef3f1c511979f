/*
 * Reads and writes the language setting. Storing alone changes nothing in this run;
 * ApplyStoredLanguage makes the setting current.
 */
#include "app/LanguageSetting.h"

#include <cstdlib>

#include "link/ConnectionSettings.h"
#include "platform/RegistryKey.h"

namespace kalvio::app {

namespace {
constexpr std::size_t kCodeBuffer = 8;
}

language::Language StoredLanguage() {
    // An empty variable counts as unset. Otherwise it wins over the stored value, which is then
    // not read at all.
    if (const char* chosen = std::getenv("KALVIO_LANGUAGE"); chosen && *chosen) return language::FromCode(chosen);
    const auto stored = platform::RegistryKey(link::kSettingsKeyName).Read(kLanguageValue, kCodeBuffer);
    return stored ? language::FromCode(*stored) : language::Language::Russian;
}

void ApplyStoredLanguage() { language::SetCurrent(StoredLanguage()); }

bool StoreLanguage(language::Language language) {
    const platform::RegistryKey key(link::kSettingsKeyName);
    key.CreateParent();  // a failure shows in the write
    return static_cast<bool>(key.Write(kLanguageValue, language::CodeOf(language)));
}

}  // namespace kalvio::app
