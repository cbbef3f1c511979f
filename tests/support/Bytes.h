#pragma once
#include <cstdint>
#include <vector>

namespace kalvio::test {

// Bytes on a line, as tests build, send and compare them.
using Bytes = std::vector<std::uint8_t>;

}  // namespace kalvio::test
