#pragma once
// Ids of the ADC calibration's live codes (template 149).
namespace kalvio::ids::adc_codes {

inline constexpr int kTemplate = 149;
inline constexpr int kChannel1Hex = 1122;
inline constexpr int kChannel1Dec = 1123;
inline constexpr int kChannel2Hex = 1124;
inline constexpr int kChannel2Dec = 1125;
inline constexpr int kApply = 1126;
inline constexpr int kPointNumber = 1127;
inline constexpr int kExit = 1139;

}  // namespace kalvio::ids::adc_codes
