/*
 * Writes the new contents to a temporary file, syncs it and only then renames it to the target's
 * name, so partly written data never appears there. A failed step skips the later ones and removes
 * the temporary, and the outcome carries the first error met.
 */
#include "platform/ReplaceFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace kalvio::platform {
namespace {

namespace fs = std::filesystem;

int CreateTemporary(const fs::path& file, FileAccess access, std::string& name) {
    const mode_t mode = access == FileAccess::OwnerOnly ? 0600 : 0666;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = ReplaceTemporaryName(file, static_cast<unsigned long long>(::getpid())).string();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        // Only a name already taken is worth another try; other errors go back at once with errno
        // intact for the outcome.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t put = ::write(fd, data.data(), data.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            // A write that returns 0 sets no errno, and the caller would otherwise report a stale
            // value.
            if (put == 0) errno = EIO;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

void SyncFolder(const fs::path& folder) {
    const fs::path name = folder.empty() ? fs::path(".") : folder;
    if (const int dir = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

ReplaceOutcome ReplaceFile(const fs::path& file, std::string_view contents, FileAccess access,
                           const fs::path& oldCopy) {
    std::string temporary;
    const int fd = CreateTemporary(file, access, temporary);
    if (fd < 0) return {errno, false};
    int error = WriteAll(fd, contents) && ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && !oldCopy.empty() && std::rename(file.c_str(), oldCopy.c_str()) != 0) error = errno;
    if (error == 0 && std::rename(temporary.c_str(), file.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return {error, true};
    }
    // The rename lives in the folder's own data, so the folder needs its own sync to keep it
    // through a power loss.
    SyncFolder(file.parent_path());
    return {0, true};
}

}  // namespace kalvio::platform
