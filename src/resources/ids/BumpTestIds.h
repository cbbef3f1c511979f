#pragma once
// Ids of "Проверка газом" (template 205) and the sensor console's command that opens it.
namespace kalvio::ids::bump_test {

inline constexpr int kTemplate = 205;
inline constexpr int kOpenCommand = 32985;  // in the sensor console's "Настройка" menu

inline constexpr int kGas = 1520;
inline constexpr int kTolerance = 1521;
inline constexpr int kTimeLimit = 1522;
inline constexpr int kReading = 1523;
inline constexpr int kPeak = 1524;
inline constexpr int kThreshold1At = 1525;
inline constexpr int kThreshold2At = 1526;
inline constexpr int kRemaining = 1527;
inline constexpr int kVerdict = 1528;
inline constexpr int kStage = 1529;
inline constexpr int kStart = 1530;

}  // namespace kalvio::ids::bump_test
