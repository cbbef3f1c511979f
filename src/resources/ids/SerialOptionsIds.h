#pragma once
// Ids of the serial-line options (template 144) and the modes its opener chooses.
namespace kalvio::ids::serial_options {

inline constexpr int kTemplate = 144;
inline constexpr int kRateCombo = 1040;
inline constexpr int kApply = 1041;
inline constexpr int kNumberField = 1042;
inline constexpr int kNumberLabel = 1047;
inline constexpr int kRateLabel = 1048;

enum Mode : int {
    kIndicatorComMode = 1,  // the indicator unit's PC-side line
    kLowerLineMode = 2,     // the indicator unit's line to its sensor units
    kSensorMode = 3,        // a sensor unit's own line
};

}  // namespace kalvio::ids::serial_options
