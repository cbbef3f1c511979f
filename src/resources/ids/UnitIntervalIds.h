#pragma once
// Ids of "Интервал калибровки" (template 215) and the console command that opens it.
namespace kalvio::ids::unit_interval {

inline constexpr int kTemplate = 215;
inline constexpr int kOpenCommand = 32995;  // in both consoles' "Журнал" menus

inline constexpr int kUnit = 1185;
inline constexpr int kMonths = 1186;
inline constexpr int kPlant = 1187;  // the plant's interval, which an empty field keeps
inline constexpr int kOk = 1188;

}  // namespace kalvio::ids::unit_interval
