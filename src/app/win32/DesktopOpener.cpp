#include <windows.h>

#include <shellapi.h>

#include "app/DocumentOpener.h"

namespace kalvio::app {

// The shell's "open" of the document, no parameters, in a normal window: whatever
// viewer the system has for its kind. The shell answers at once; 32 or less is failure.
bool DesktopOpener::Open(const std::filesystem::path& document) {
    const HINSTANCE result =
        ::ShellExecuteW(nullptr, L"open", std::filesystem::absolute(document).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace kalvio::app
