#pragma once
// Ids of the progress dialog (template 132).
namespace kalvio::ids::progress {

inline constexpr int kTemplate = 132;
inline constexpr int kBar = 1017;
inline constexpr int kText = 1037;

}  // namespace kalvio::ids::progress
