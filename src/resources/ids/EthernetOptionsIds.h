#pragma once
// Ids of the Ethernet options (template 145).
namespace kalvio::ids::ethernet_options {

inline constexpr int kTemplate = 145;
inline constexpr int kPortField = 1033;
inline constexpr int kAddress = 1043;
inline constexpr int kMask = 1044;
inline constexpr int kGateway = 1045;
inline constexpr int kApply = 1046;

}  // namespace kalvio::ids::ethernet_options
