#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace kalvio::po {

// A text the tool shows, in Russian, and where it is kept: "template:129", "menu:128",
// "string:103" or a source file under the source root.
struct ToolText {
    std::string text;
    std::vector<std::string> places;
};

// Every text the tool shows: its templates' captions and labels, its menus and string
// table, and the Cyrillic string literals of the sources under `sourceRoot` (outside
// comments; adjacent literals joined, as the compiler joins them), once each, in the
// order first met. Texts the tool writes to files only are left out (see the .cpp).
std::vector<ToolText> CollectToolTexts(const std::filesystem::path& sourceRoot);

}  // namespace kalvio::po
