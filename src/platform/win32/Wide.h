#pragma once
#include <string>
#include <string_view>

// Text crosses into Windows as UTF-16 and comes back as UTF-8, the tool's own text.
namespace kalvio::platform::win32 {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);
// The system's words for a Win32 error code.
std::string ErrorText(unsigned long error);

}  // namespace kalvio::platform::win32
