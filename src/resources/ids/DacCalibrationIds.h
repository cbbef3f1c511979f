#pragma once
// Ids of the DAC calibration (template 150).
namespace kalvio::ids::dac_calibration {

inline constexpr int kTemplate = 150;
inline constexpr int kApply = 1128;
inline constexpr int kStage = 1129;
inline constexpr int kTry = 1131;
inline constexpr int kCodeField = 1132;

}  // namespace kalvio::ids::dac_calibration
