/*
 * Turns a map of names and values into text and back. Render escapes each value so that it holds
 * no raw line break, which lets Parse cut the text at line breaks first and undo the escapes
 * afterwards. Parse is all or nothing: one bad line rejects the whole text.
 */
#include "platform/SettingsText.h"

namespace kalvio::platform::settings_text {
namespace {

std::string Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\0': out += "\\0"; break;
            default: out += c;
        }
    }
    return out;
}

// Lenient about what it did not write (a hand-edited file): an unknown escape stands
// for the character after the backslash, a lone trailing backslash for itself.
std::string Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The second test keeps the ++i below inside the text when a backslash comes last.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[++i]) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case '0': out += '\0'; break;
            default: out += text[i];
        }
    }
    return out;
}

}  // namespace

bool IsValidName(std::string_view name) {
    // The length 4 is given because a view made from the bare literal would stop before the zero
    // byte and let it through.
    return !name.empty() && name.find_first_of(std::string_view("=\n\r\0", 4)) == std::string_view::npos;
}

std::string Render(const Values& values) {
    std::string text;
    for (const auto& [name, value] : values) text += name + '=' + Escape(value) + '\n';
    return text;
}

std::optional<Values> Parse(std::string_view text) {
    if (text.size() > kMaxFileSize || text.find('\0') != std::string_view::npos) return std::nullopt;
    Values values;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Accepts CRLF line ends; a carriage return that belongs to a value was written as an
        // escape and survives.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || eq == 0) return std::nullopt;
        // Only the first '=' splits, so a=b=c gives a the value b=c. A name that appears twice
        // keeps its last value.
        values.insert_or_assign(std::string(line.substr(0, eq)), Unescape(line.substr(eq + 1)));
    }
    return values;
}

}  // namespace kalvio::platform::settings_text
