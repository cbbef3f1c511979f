#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace kalvio::ui {

// A field read into a buffer that holds at most `maxChars` characters: the text is cut
// after that many characters (UTF-8 code points, never inside one).
std::string BoundedText(std::string_view text, std::size_t maxChars);

// A numeric field read that way and converted by the leading-integer rule.
int BoundedInteger(std::string_view text, std::size_t maxChars);

}  // namespace kalvio::ui
