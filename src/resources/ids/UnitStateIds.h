#pragma once
// Ids of the device state dialog (template 140): its nine lamps, top to bottom.
namespace kalvio::ids::unit_state {

inline constexpr int kTemplate = 140;
inline constexpr int kLinkLostLamp = 1019;
inline constexpr int kThreshold1Lamp = 1020;
inline constexpr int kThreshold2Lamp = 1021;
inline constexpr int kAdjustmentLamp = 1022;
inline constexpr int kNoThresholdsLamp = 1023;
inline constexpr int kAdcLamp = 1024;
inline constexpr int kDacLamp = 1025;
inline constexpr int kElementLamp = 1026;
inline constexpr int kOverRangeLamp = 1027;

}  // namespace kalvio::ids::unit_state
