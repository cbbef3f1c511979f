#include "ui/FieldText.h"

#include "platform/LeadingInteger.h"

namespace kalvio::ui {

std::string BoundedText(std::string_view text, std::size_t maxChars) {
    std::size_t chars = 0, end = 0;
    while (end < text.size()) {
        // A code point starts at every byte that is not a continuation byte.
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80) {
            if (chars == maxChars) break;
            ++chars;
        }
        ++end;
    }
    return std::string(text.substr(0, end));
}

int BoundedInteger(std::string_view text, std::size_t maxChars) {
    return platform::LeadingInteger(BoundedText(text, maxChars));
}

}  // namespace kalvio::ui
