#pragma once
#include <string>
#include <vector>

// Small text helpers of the simulator's command language.
namespace kalvio::sim {

// Splits at blanks and tabs; empty words are dropped.
std::vector<std::string> SplitWords(const std::string& line);

// A whole word as a number; false for anything else ("12x", "", "nan"). Whole
// numbers are decimal, or hexadecimal after 0x.
bool ParseNumber(const std::string& word, double& value);
bool ParseInt(const std::string& word, long& value);

// "5,7,9" as numbers; false when any piece is not a whole number.
bool ParseIntList(const std::string& text, std::vector<long>& values);

}  // namespace kalvio::sim
