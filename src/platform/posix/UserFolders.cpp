/*
 * Finds the user's folders from environment variables, treating an empty one as unset and using
 * the current folder in place of a missing HOME.
 */
#include "platform/UserFolders.h"

#include <cstdlib>

#include "platform/posix/UserFolder.h"

namespace kalvio::platform {

std::filesystem::path UserFolder(const char* own, const char* xdg, const char* underHome) {
    for (const char* name : {own, xdg})
        if (const char* value = std::getenv(name); value && *value) return value;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / underHome;
}

// With only HOME=/home/u set, this gives /home/u/.local/share.
std::filesystem::path DataRoot() { return UserFolder("KALVIO_DATA_HOME", "XDG_DATA_HOME", ".local/share"); }

std::filesystem::path DocumentsRoot() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : ".";
}

}  // namespace kalvio::platform
