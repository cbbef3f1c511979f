#pragma once
// Ids of the connection dialog (template 141).
namespace kalvio::ids::connection {

inline constexpr int kTemplate = 141;
inline constexpr int kApply = 1020;
inline constexpr int kPortCombo = 1021;
inline constexpr int kBaudCombo = 1022;
inline constexpr int kScanField = 1023;
inline constexpr int kUnitField = 1024;
inline constexpr int kTcpPortField = 1025;
inline constexpr int kComRadio = 1027;
inline constexpr int kIpRadio = 1028;
inline constexpr int kAddressField = 1029;
// The serial line's options, in a group of their own.
inline constexpr int kEchoCheck = 1040;
inline constexpr int kReplyTimeoutField = 1041;
inline constexpr int kRepeatCheck = 1042;
inline constexpr int kRs485Check = 1043;
// Added: the consoles' watch mode.
inline constexpr int kWatchCheck = 1030;

}  // namespace kalvio::ids::connection
