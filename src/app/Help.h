#pragma once
#include <filesystem>
#include <optional>

namespace kalvio::app {

// The help file's name, opened relative to the working directory.
inline constexpr const char* kHelpFile = "Kalvio 1.1.4.chm";
// The same guide as HTML, for desktops without a help viewer.
inline constexpr const char* kHelpGuide = "Kalvio 1.1.4.html";
// The guide in English, which Help opens while the tool speaks English.
inline constexpr const char* kEnglishHelpGuide = "Kalvio 1.1.4.en.html";

// The document Help opens: in English the English guide when there is one; else the help
// file in the working directory if it is there, else the HTML guide. A guide is looked
// for in the working directory, beside the program and in the installed documentation.
// Nothing when none exists.
std::optional<std::filesystem::path> FindHelpDocument();

// The Help command of both consoles: opens the help document through the desktop, or
// says "Приложение не найдено" when there is none or nothing can show it.
void OpenHelp();

}  // namespace kalvio::app
