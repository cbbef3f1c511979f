#pragma once
// Ids of "Тренды" (template 193) and the console command that opens it.
namespace kalvio::ids::trends_window {

inline constexpr int kTemplate = 193;
inline constexpr int kOpenCommand = 32961;  // in both consoles' "Журнал" menus

inline constexpr int kUnit = 1470;
inline constexpr int kFrom = 1471;
inline constexpr int kTo = 1472;
inline constexpr int kFolder = 1473;
inline constexpr int kChooseFolder = 1474;
inline constexpr int kShow = 1475;
inline constexpr int kStatus = 1476;
inline constexpr int kPlot = 1477;
inline constexpr int kScroll = 1478;
inline constexpr int kZoomIn = 1479;
inline constexpr int kZoomOut = 1480;
inline constexpr int kWholePeriod = 1481;
inline constexpr int kCursor = 1482;
inline constexpr int kExportPng = 1483;
inline constexpr int kExportCsv = 1484;
inline constexpr int kLegend = 1485;
// The units plotted together, picked one by one from kUnit.
inline constexpr int kAdd = 1190;
inline constexpr int kRemove = 1191;
inline constexpr int kChosen = 1192;
// The axis labels, placed and filled as the view changes.
inline constexpr int kTimeLabelCount = 8;
inline constexpr int kTimeLabels[kTimeLabelCount] = {1490, 1491, 1492, 1493, 1494, 1495, 1496, 1497};
inline constexpr int kValueLabelCount = 5;
inline constexpr int kValueLabels[kValueLabelCount] = {1500, 1501, 1502, 1503, 1504};

}  // namespace kalvio::ids::trends_window
