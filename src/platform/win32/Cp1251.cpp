#include "platform/Cp1251.h"

#include <windows.h>

#include "platform/win32/Wide.h"

namespace kalvio::platform {

namespace {
constexpr UINT kCyrillicCodePage = 1251;
constexpr wchar_t kReplacement = 0xFFFD;
}  // namespace

// Byte by byte, so a byte the code page leaves undefined costs only itself.
std::string Cp1251ToUtf8(std::string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    for (const char c : text) {
        wchar_t converted = 0;
        if (::MultiByteToWideChar(kCyrillicCodePage, MB_ERR_INVALID_CHARS, &c, 1, &converted, 1) != 1)
            converted = kReplacement;
        wide += converted;
    }
    return win32::Utf8(wide);
}

}  // namespace kalvio::platform
