#pragma once
// A page of the user guide as its reader sees it, for the tests that the guide names what
// the tool shows.
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace kalvio::test {

// Runs of blanks as one blank, so a line break in the page matches a blank in the tool.
inline std::string Collapsed(const std::string& text) { return std::regex_replace(text, std::regex(R"(\s+)"), " "); }

// A menu item as the user reads it: without the accelerator mark and the key hint.
inline std::string MenuText(const std::string& text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size() && text[i] != '\t'; ++i)
        if (text[i] != '&' || (i + 1 < text.size() && text[i + 1] == '&' && ++i)) shown += text[i];
    return Collapsed(shown);
}

struct GuidePage {
    std::string html;
    std::string text;  // what a reader sees: no tags, entities decoded, blanks collapsed

    bool Read(const char* path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        html = out.str();
        text = std::regex_replace(html, std::regex(R"(<[^>]*>)"), "");
        static const std::pair<const char*, const char*> kEntities[] = {
            {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", " "}, {"&amp;", "&"}};
        for (const auto& [entity, character] : kEntities)
            text = std::regex_replace(text, std::regex(entity), character);
        text = Collapsed(text);
        return !html.empty();
    }

    // Blanks at either end of a text are not seen on the screen, so the page need not show them.
    bool Names(const std::string& phrase) const {
        const std::string shown = Collapsed(phrase);
        const auto first = shown.find_first_not_of(' ');
        if (first == std::string::npos) return true;
        return text.find(shown.substr(first, shown.find_last_not_of(' ') - first + 1)) != std::string::npos;
    }
};

}  // namespace kalvio::test
