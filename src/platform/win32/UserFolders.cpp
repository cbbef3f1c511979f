#include "platform/UserFolders.h"

#include <shlobj.h>

#include <cstdlib>

namespace kalvio::platform {

std::filesystem::path DataRoot() {
    // Read as UTF-16: a user's folder may carry a name outside the ANSI code page.
    for (const wchar_t* name : {L"KALVIO_DATA_HOME", L"LOCALAPPDATA"})
        if (const wchar_t* value = ::_wgetenv(name); value && *value) return value;
    return ".";
}

std::filesystem::path DocumentsRoot() {
    PWSTR documents = nullptr;
    std::filesystem::path folder;
    if (::SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DEFAULT, nullptr, &documents) == S_OK) folder = documents;
    ::CoTaskMemFree(documents);
    if (!folder.empty()) return folder;
    // A profile without one: the user's own folder still beats the program's.
    if (const wchar_t* profile = ::_wgetenv(L"USERPROFILE"); profile && *profile) return profile;
    return ".";
}

}  // namespace kalvio::platform
