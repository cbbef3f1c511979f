#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kalvio::model {

// An IPv4 address as the indicator unit keeps it: one byte value per word, a first.
using Ipv4Words = std::array<std::uint16_t, 4>;
// The dotted text of an address field; blank parts read as 0, as the address control
// gives them. Empty when a part is no byte or there are more than four.
std::optional<Ipv4Words> ParseIpv4(std::string_view dotted);
// "a.b.c.d", as the tool stores an address.
std::string DottedIpv4(const Ipv4Words& words);

}  // namespace kalvio::model
