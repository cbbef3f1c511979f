#pragma once
#include <cstdlib>
#include <string_view>

// What a fuzz target holds of a text the tool shows or writes: well-formed UTF-8 and,
// where it is one field of a line, no tab and no line break.
namespace kalvio::fuzz {

inline void Check(bool holds) {
    if (!holds) std::abort();
}

inline bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

inline bool IsField(std::string_view text) {
    return IsUtf8(text) && text.find_first_of("\t\r\n") == std::string_view::npos;
}

}  // namespace kalvio::fuzz
