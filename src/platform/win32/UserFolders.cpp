#include "platform/UserFolders.h"

#include <cstdlib>

namespace kalvio::platform {

std::filesystem::path DataRoot() {
    // Read as UTF-16: a user's folder may carry a name outside the ANSI code page.
    for (const wchar_t* name : {L"KALVIO_DATA_HOME", L"LOCALAPPDATA"})
        if (const wchar_t* value = ::_wgetenv(name); value && *value) return value;
    return ".";
}

}  // namespace kalvio::platform
