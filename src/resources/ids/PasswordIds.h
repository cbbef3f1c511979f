#pragma once
// Ids of the password dialog (template 147).
namespace kalvio::ids::password {

inline constexpr int kTemplate = 147;
inline constexpr int kPasswordField = 1117;
inline constexpr int kOkButton = 1118;
inline constexpr int kPrompt = 1136;

}  // namespace kalvio::ids::password
