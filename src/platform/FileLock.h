#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>

namespace kalvio::platform {

// An exclusive lock on a lock file, seen by every process that locks the same file,
// held for the object's life. The file is created when missing and stays: removing it
// would let two processes lock two different files of the same name.
class FileLock {
public:
    // Waits at most about five seconds for another holder, so a stopped process
    // cannot freeze the caller for good.
    explicit FileLock(const std::filesystem::path& file);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return error_ == 0; }
    // errno of the failed step; EWOULDBLOCK when another holder kept it too long.
    int Error() const { return error_; }

private:
    // How long to wait for another holder, trying again after each pause.
    static constexpr std::chrono::seconds kPatience{5};
    static constexpr std::chrono::milliseconds kRetryPause{1};
    // A descriptor, or a Windows handle or socket; kNoHandle when closed.
    static constexpr std::intptr_t kNoHandle = -1;
    std::intptr_t handle_ = kNoHandle;
    int error_ = 0;
};

}  // namespace kalvio::platform
