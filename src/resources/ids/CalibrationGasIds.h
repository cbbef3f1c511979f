#pragma once
// Ids of "Поверочная смесь" (template 197): the gas applied in an ADC calibration.
namespace kalvio::ids::calibration_gas {

inline constexpr int kTemplate = 197;

inline constexpr int kName = 1490;
inline constexpr int kConcentration = 1491;
inline constexpr int kLot = 1492;
inline constexpr int kExpiry = 1493;
inline constexpr int kNext = 1494;

}  // namespace kalvio::ids::calibration_gas
