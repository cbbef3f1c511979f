#pragma once
#include <string>

#include "link/TrafficTap.h"

// The traffic monitor's reading of a frame, free of any window so it can be tested and
// written to a file alike.
namespace kalvio::monitor {

inline constexpr const char* kCrcError = "ошибка CRC";
inline constexpr const char* kNoAnswer = "нет ответа";
inline constexpr const char* kLateReplyDropped = "опоздавший ответ отброшен";

// Local time of day with milliseconds: "14:03:07.250".
std::string TimeText(const link::TrafficFrame& frame);
std::string DirectionText(const link::TrafficFrame& frame);  // "TX" or "RX"
std::string TransportText(const link::TrafficFrame& frame);  // "RTU" or "TCP"
// The bytes in hexadecimal, upper case, one blank between bytes.
std::string HexText(const link::TrafficFrame& frame);
// Unit, function, first register and count or values, exception code, or what went wrong.
std::string Decoded(const link::TrafficFrame& frame);

}  // namespace kalvio::monitor
