#pragma once
// Ids of "События" (template 190) and the console command that opens it.
namespace kalvio::ids::event_log {

inline constexpr int kTemplate = 190;
inline constexpr int kOpenCommand = 32960;  // in both consoles' "Журнал" menus

inline constexpr int kUnit = 1450;
inline constexpr int kKind = 1451;
inline constexpr int kFrom = 1452;
inline constexpr int kTo = 1453;
inline constexpr int kShow = 1454;
inline constexpr int kStatus = 1455;
inline constexpr int kList = 1456;
inline constexpr int kAcknowledge = 1457;
inline constexpr int kAcknowledgeAll = 1458;
inline constexpr int kExport = 1459;

}  // namespace kalvio::ids::event_log
