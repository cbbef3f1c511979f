/*
 * Turns a 16-bit code into hex text; four digits and the terminator fit the buffer.
 */
#include "model/CodeText.h"

#include <cstdio>

namespace kalvio::model {

std::string HexCode(std::uint16_t code) {
    char text[8];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(code));
    return text;
}

}  // namespace kalvio::model
