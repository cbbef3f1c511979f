#pragma once
// The console commands that start and stop writing readings to a file, the same in
// both consoles' menus, in a range of their own beside the original menus.
namespace kalvio::ids::readings_log {

inline constexpr int kStart = 32840;
inline constexpr int kStop = 32841;

}  // namespace kalvio::ids::readings_log
