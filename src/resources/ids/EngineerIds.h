#pragma once
// Ids of "Исполнитель" (template 191): who does the work.
namespace kalvio::ids::engineer {

inline constexpr int kTemplate = 191;
inline constexpr int kName = 1441;
inline constexpr int kOk = 1442;

}  // namespace kalvio::ids::engineer
