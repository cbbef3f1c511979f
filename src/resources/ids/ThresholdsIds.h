#pragma once
// Ids of the alarm thresholds dialog (template 151).
namespace kalvio::ids::thresholds {

inline constexpr int kTemplate = 151;
inline constexpr int kThreshold2Field = 1133;
inline constexpr int kApply = 1134;
inline constexpr int kThreshold1Field = 1135;
inline constexpr int kCancelButton = 1137;

}  // namespace kalvio::ids::thresholds
