#pragma once
// Ids of the About box (template 100).
namespace kalvio::ids::about {

inline constexpr int kTemplate = 100;

}  // namespace kalvio::ids::about
