#pragma once
// Ids of the register reader (template 156).
namespace kalvio::ids::register_reader {

inline constexpr int kTemplate = 156;
inline constexpr int kCountField = 1146;
inline constexpr int kList = 1147;
inline constexpr int kWrite = 1148;
inline constexpr int kRead = 1149;
inline constexpr int kExit = 1150;
inline constexpr int kFirstField = 1151;

}  // namespace kalvio::ids::register_reader
