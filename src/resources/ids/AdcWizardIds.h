#pragma once
// Ids of the ADC calibration's question window (template 148).
namespace kalvio::ids::adc_wizard {

inline constexpr int kTemplate = 148;
inline constexpr int kQuestion = 1119;
inline constexpr int kAnswerField = 1120;
inline constexpr int kApply = 1121;
inline constexpr int kExit = 1138;

}  // namespace kalvio::ids::adc_wizard
