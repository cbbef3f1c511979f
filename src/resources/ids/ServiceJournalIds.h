#pragma once
// Ids of "Журнал работ" (template 182) and the console command that opens it.
namespace kalvio::ids::service_journal {

inline constexpr int kTemplate = 182;
inline constexpr int kOpenCommand = 32952;  // in both consoles' "Журнал" menus

inline constexpr int kUnit = 1421;
inline constexpr int kFrom = 1422;
inline constexpr int kTo = 1423;
inline constexpr int kShow = 1424;
inline constexpr int kStatus = 1425;
inline constexpr int kList = 1426;
inline constexpr int kReport = 1427;
inline constexpr int kCertificate = 1428;

}  // namespace kalvio::ids::service_journal
