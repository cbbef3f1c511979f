#include "platform/FileLock.h"

#include <windows.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/win32/Errno.h"

namespace kalvio::platform {
FileLock::FileLock(const std::filesystem::path& file) {
    // Shared for reading and writing, so every holder of the name opens the same file;
    // the byte-range lock is what excludes.
    const HANDLE handle =
        ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error_ = win32::ErrnoOf(::GetLastError());
        return;
    }
    handle_ = reinterpret_cast<std::intptr_t>(handle);
    const auto giveUp = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
        OVERLAPPED whole{};
        if (::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole))
            return;
        const DWORD failure = ::GetLastError();
        if (failure != ERROR_LOCK_VIOLATION || std::chrono::steady_clock::now() > giveUp) {
            error_ = failure == ERROR_LOCK_VIOLATION ? EWOULDBLOCK : win32::ErrnoOf(failure);
            return;
        }
        std::this_thread::sleep_for(kRetryPause);
    }
}

FileLock::~FileLock() {
    // Closing the handle releases the lock.
    if (handle_ != kNoHandle) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace kalvio::platform
