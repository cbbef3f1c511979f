#pragma once
// Ids of "Поиск устройств" (template 181) and the console command that opens it.
namespace kalvio::ids::line_scan {

inline constexpr int kTemplate = 181;
inline constexpr int kOpenCommand = 32951;  // in both consoles' connection menus

inline constexpr int kPortField = 1411;
inline constexpr int kBar = 1412;
inline constexpr int kStatus = 1413;
inline constexpr int kList = 1414;
inline constexpr int kStart = 1415;
inline constexpr int kStop = 1416;
inline constexpr int kUse = 1417;

}  // namespace kalvio::ids::line_scan
