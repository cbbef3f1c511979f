#pragma once
// Ids of the DAC test by output current (template 168).
namespace kalvio::ids::dac_current_test {

inline constexpr int kTemplate = 168;
inline constexpr int kTest = 1157;
inline constexpr int kCurrentField = 1158;

}  // namespace kalvio::ids::dac_current_test
