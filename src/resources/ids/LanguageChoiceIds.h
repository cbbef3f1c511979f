#pragma once
// Ids of "Язык / Language" (template 190) and the command of every console's help menu
// that opens it.
namespace kalvio::ids::language_choice {

inline constexpr int kTemplate = 190;
inline constexpr int kOpenCommand = 32960;

inline constexpr int kRussian = 1490;
inline constexpr int kEnglish = 1491;

}  // namespace kalvio::ids::language_choice
