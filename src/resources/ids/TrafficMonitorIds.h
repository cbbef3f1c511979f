#pragma once
// Ids of the traffic monitor (template 180) and the console command that opens it.
namespace kalvio::ids::traffic_monitor {

inline constexpr int kTemplate = 180;
inline constexpr int kOpenCommand = 32950;  // in both consoles' menus

inline constexpr int kList = 1401;
inline constexpr int kPause = 1402;
inline constexpr int kClear = 1403;
inline constexpr int kFileField = 1404;
inline constexpr int kSave = 1405;
inline constexpr int kCaptureText = 1406;  // where the last save put the capture

inline constexpr int kRefreshTimer = 1;

}  // namespace kalvio::ids::traffic_monitor
