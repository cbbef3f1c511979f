#pragma once
// Ids of the configuration wizard's unit IDs (template 143); the rows are made at run
// time from the two hidden patterns.
namespace kalvio::ids::unit_ids {

inline constexpr int kTemplate = 143;
inline constexpr int kApply = 1032;
inline constexpr int kIdFieldPattern = 1033;
inline constexpr int kNumberPattern = 1035;
inline constexpr int kExit = 1036;

}  // namespace kalvio::ids::unit_ids
