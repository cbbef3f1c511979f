#pragma once
#include "language/Language.h"

namespace kalvio::app {

// The tool's setting "Язык / Language": the value Language of the tool's settings key,
// "ru" or "en"; Russian when it is missing or unknown. KALVIO_LANGUAGE, when set, stands
// in for it (a portable copy, the pictures of the guide, tests).
inline constexpr const char* kLanguageValue = "Language";
language::Language StoredLanguage();
// Makes the stored language the one every window of this run speaks.
void ApplyStoredLanguage();
// Keeps `language` for the next start; false when the settings could not be written.
bool StoreLanguage(language::Language language);

}  // namespace kalvio::app
