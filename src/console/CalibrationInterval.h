#pragma once

// How often the plant's sensor units are calibrated: a setting of the tool, in months.
namespace kalvio::console {

// The value in the tool's own settings key.
inline constexpr const char* kCalibrationIntervalValue = "CalibrationIntervalMonths";
inline constexpr int kMaxIntervalMonths = 120;

// The stored interval; 6 months when none is set or it is no whole number 1..120.
int CalibrationIntervalMonths();

}  // namespace kalvio::console
