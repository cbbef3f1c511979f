#pragma once
// Ids of the DAC test in percent of scale (template 153).
namespace kalvio::ids::dac_percent_test {

inline constexpr int kTemplate = 153;
inline constexpr int kTest = 1142;
inline constexpr int kExit = 1143;
inline constexpr int kPercent = 1145;

}  // namespace kalvio::ids::dac_percent_test
