/*
 * Converts between dotted text and four words. The parser takes one part per round and returns at
 * the part with no dot behind it; words not reached stay 0, so "10.1" gives 10.1.0.0.
 */
#include "model/Ipv4Text.h"

#include "platform/LeadingInteger.h"

namespace kalvio::model {

std::string DottedIpv4(const Ipv4Words& words) {
    return std::to_string(words[0]) + "." + std::to_string(words[1]) + "." + std::to_string(words[2]) + "." +
           std::to_string(words[3]);
}

std::optional<Ipv4Words> ParseIpv4(std::string_view dotted) {
    Ipv4Words words{};
    std::size_t part = 0;
    while (true) {
        const std::size_t dot = dotted.find('.');
        const std::string_view text = dotted.substr(0, dot);
        // The count is tested before the store below, so a fifth part is refused instead of
        // written past the array.
        if (part == words.size() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
        const int value = platform::LeadingInteger(text);
        if (value > 255) return std::nullopt;
        words[part++] = static_cast<std::uint16_t>(value);
        if (dot == std::string_view::npos) return words;
        dotted.remove_prefix(dot + 1);
    }
}

}  // namespace kalvio::model
