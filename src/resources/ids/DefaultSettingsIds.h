#pragma once
// Ids of the default settings dialog (template 170).
namespace kalvio::ids::default_settings {

inline constexpr int kTemplate = 170;
inline constexpr int kAccept = 1159;
inline constexpr int kExit = 1160;

}  // namespace kalvio::ids::default_settings
