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
        // The system's table gives the one undefined byte (0x98) as a C1 control, which no
        // defined byte of the code page becomes: it is replaced, as on Linux.
        if (::MultiByteToWideChar(kCyrillicCodePage, MB_ERR_INVALID_CHARS, &c, 1, &converted, 1) != 1 ||
            (converted >= 0x80 && converted <= 0x9F))
            converted = kReplacement;
        wide += converted;
    }
    return win32::Utf8(wide);
}

}  // namespace kalvio::platform
