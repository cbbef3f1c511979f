#pragma once
// Ids of the configuration wizard's unit count (template 142).
namespace kalvio::ids::unit_count {

inline constexpr int kTemplate = 142;
inline constexpr int kCountField = 1030;
inline constexpr int kApply = 1031;

}  // namespace kalvio::ids::unit_count
