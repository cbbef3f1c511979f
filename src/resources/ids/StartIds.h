#pragma once
// Ids of the device-type choice (template 129).
namespace kalvio::ids::start {

inline constexpr int kTemplate = 129;
inline constexpr int kApply = 1000;
inline constexpr int kCancelButton = 1001;
inline constexpr int kSensorChoice = 1002;
inline constexpr int kIndicatorChoice = 1003;

}  // namespace kalvio::ids::start
