/*
 * Wraps one file descriptor opened for appending. Open stores it and the other methods work on it
 * until Close, which syncs first. The methods that return int give 0 on success and the errno
 * value otherwise, and fill their out parameters only on success.
 */
#include "platform/AppendFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalvio::platform {

namespace {
int Fd(std::intptr_t handle) { return static_cast<int>(handle); }
}  // namespace

AppendFile::~AppendFile() { Close(); }

int AppendFile::Open(const std::filesystem::path& path) {
    // An object that is opened again must give up its old descriptor first, or that one would
    // leak.
    Close();
    // Read access for the caller's checks; O_APPEND keeps lines of two programs whole.
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    handle_ = fd;
    return 0;
}

// fdatasync also flushes the metadata needed to read the data back, such as a new size, but may
// leave time stamps for later.
int AppendFile::Sync() const { return ::fdatasync(Fd(handle_)) == 0 ? 0 : errno; }

void AppendFile::Close() {
    if (handle_ == kNoHandle) return;
    Sync();
    ::close(Fd(handle_));
    handle_ = kNoHandle;
}

void AppendFile::Lock() {
    // A signal can interrupt the blocking flock, so EINTR means trying again.
    while (::flock(Fd(handle_), LOCK_EX) != 0 && errno == EINTR) {
    }
}

void AppendFile::Unlock() { ::flock(Fd(handle_), LOCK_UN); }

int AppendFile::Size(std::int64_t& size) const {
    struct stat status {};
    if (::fstat(Fd(handle_), &status) != 0) return errno;
    size = status.st_size;
    return 0;
}

int AppendFile::ReadAt(std::int64_t offset, char* buffer, std::size_t count, std::size_t& got) const {
    // pread leaves the file offset alone; got can be less than count, and is 0 at the end of the
    // file.
    const ssize_t n = ::pread(Fd(handle_), buffer, count, static_cast<off_t>(offset));
    if (n < 0) return errno;
    got = static_cast<std::size_t>(n);
    return 0;
}

int AppendFile::Truncate(std::int64_t size) {
    return ::ftruncate(Fd(handle_), static_cast<off_t>(size)) == 0 ? 0 : errno;
}

int AppendFile::Append(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(Fd(handle_), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // write may take only part of the bytes, so the loop goes on with the rest. After an
        // error, the part already written stays in the file.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Only the file's link count tells that its folder went away under it.
int AppendFile::StillThere() const {
    struct stat status {};
    if (::fstat(Fd(handle_), &status) != 0) return errno;
    return status.st_nlink == 0 ? ENOENT : 0;
}

}  // namespace kalvio::platform
