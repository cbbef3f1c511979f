#pragma once
// Ids of "Язык / Language" (template 192) and the command of every console's help menu
// that opens it.
namespace kalvio::ids::language_choice {

inline constexpr int kTemplate = 192;
inline constexpr int kOpenCommand = 32962;

inline constexpr int kRussian = 1490;
inline constexpr int kEnglish = 1491;

}  // namespace kalvio::ids::language_choice
