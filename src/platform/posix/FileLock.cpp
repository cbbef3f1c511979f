#include "platform/FileLock.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace kalvio::platform {
FileLock::FileLock(const std::filesystem::path& file) {
    // Read access is enough for flock, and lets a lock file made by another user serve.
    handle_ = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    if (handle_ < 0) {
        error_ = errno;
        return;
    }
    const auto giveUp = std::chrono::steady_clock::now() + kPatience;
    while (::flock(handle_, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > giveUp) {
            error_ = errno == EINTR ? EWOULDBLOCK : errno;
            return;
        }
        std::this_thread::sleep_for(kRetryPause);
    }
}

FileLock::~FileLock() {
    // Closing the descriptor releases the lock.
    if (handle_ >= 0) ::close(handle_);
}

}  // namespace kalvio::platform
