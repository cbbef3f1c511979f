#pragma once
// Ids of the discrete output test (template 152).
namespace kalvio::ids::discrete_output_test {

inline constexpr int kTemplate = 152;
inline constexpr int kTest = 1140;
inline constexpr int kExit = 1141;

}  // namespace kalvio::ids::discrete_output_test
