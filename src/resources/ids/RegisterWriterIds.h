#pragma once
// Ids of the register writer (template 157).
namespace kalvio::ids::register_writer {

inline constexpr int kTemplate = 157;
inline constexpr int kValueField = 1152;
inline constexpr int kWrite = 1153;
inline constexpr int kExit = 1154;
inline constexpr int kRegisterField = 1155;

}  // namespace kalvio::ids::register_writer
