#pragma once
// Ids of the new unit's address dialog (template 171).
namespace kalvio::ids::new_unit_address {

inline constexpr int kTemplate = 171;
inline constexpr int kWrite = 1162;
inline constexpr int kCurrentAddress = 1163;
inline constexpr int kNewAddressField = 1164;

}  // namespace kalvio::ids::new_unit_address
