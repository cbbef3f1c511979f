#pragma once
// Ids of "Обзор установки" (template 200) and the indicator console's command that opens it.
namespace kalvio::ids::survey {

inline constexpr int kTemplate = 200;
inline constexpr int kOpenCommand = 32980;  // in the indicator console's "Команды" menu

inline constexpr int kBar = 1700;
inline constexpr int kStatus = 1701;
inline constexpr int kList = 1702;
inline constexpr int kStart = 1703;
inline constexpr int kStop = 1704;
inline constexpr int kCsv = 1705;
inline constexpr int kReport = 1706;

}  // namespace kalvio::ids::survey
