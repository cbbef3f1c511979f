#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "unitsettings/UnitSettings.h"

namespace kalvio::unitsettings {

// The file's version. A reader refuses a file of a higher one: it may hold what this one
// would silently drop. Raise it whenever a field changes its meaning.
inline constexpr int kFormatVersion = 1;
// A settings file is a few hundred bytes; anything far larger is no settings file.
inline constexpr std::size_t kMaxFileBytes = 64 * std::size_t{1024};

// The text of a settings file: "name = value" lines after the format and the kind, the
// unit and time it was read from as comments, and "end" last, so a cut file shows.
std::string SettingsText(const UnitSettings& settings, const std::string& savedFrom, const std::string& savedAt);

// The settings a file's text holds for a unit of `kind`, or why it holds none: in the
// words shown to the user (damaged, of the other kind of unit, of a newer version).
struct ParsedSettings {
    UnitSettings settings;
    std::string refusal;  // empty when `settings` holds the file's values
};
ParsedSettings ParseSettings(std::string_view text, UnitKind kind);

// The same from a file; a file that cannot be read is refused with why.
ParsedSettings LoadSettings(const std::filesystem::path& file, UnitKind kind);
// Writes the file whole or not at all; empty on success, else why not.
std::string SaveSettings(const std::filesystem::path& file, const std::string& text);

}  // namespace kalvio::unitsettings
