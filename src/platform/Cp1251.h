#pragma once
#include <string>
#include <string_view>

namespace kalvio::platform {

// Text in the Windows Cyrillic code page as UTF-8. A byte the code page leaves
// undefined becomes U+FFFD, so a damaged file still shows the rest of its text.
std::string Cp1251ToUtf8(std::string_view text);

}  // namespace kalvio::platform
