#pragma once
#include <cstdint>
#include <string>

namespace kalvio::model {

// A raw code in lower-case hexadecimal without prefix or leading zeros.
std::string HexCode(std::uint16_t code);

}  // namespace kalvio::model
