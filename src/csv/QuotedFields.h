#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Lines whose fields may hold anything a user typed: RFC 4180 quoting where a field
// needs it, and no line break inside, so a line that ends in one is whole.
namespace kalvio::csv::quoted {

// The fields joined by commas, each quoted where it holds a comma or a quote, with
// control characters as blanks; ended by a line break.
std::string Line(const std::vector<std::string>& fields);
// The fields of a line (without its line break; a carriage return before it is
// dropped); nothing when a quote is left open or stray.
std::optional<std::vector<std::string>> Fields(std::string_view line);

}  // namespace kalvio::csv::quoted
