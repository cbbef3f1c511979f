#pragma once
// Ids of "Метка прибора" (template 196) and the console command that opens it.
namespace kalvio::ids::unit_tag {

inline constexpr int kTemplate = 196;
inline constexpr int kOpenCommand = 32970;  // in both consoles' "Журнал" menus

inline constexpr int kUnit = 1480;
inline constexpr int kTag = 1481;
inline constexpr int kOk = 1482;

}  // namespace kalvio::ids::unit_tag
