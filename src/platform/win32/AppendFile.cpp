#include "platform/AppendFile.h"

#include <windows.h>

#include <cerrno>
#include <climits>

#include "platform/win32/Errno.h"

namespace kalvio::platform {

namespace {

HANDLE HandleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
int LastError() { return win32::ErrnoOf(::GetLastError()); }

OVERLAPPED At(std::uint64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

// The offset that makes a write land at the end of the file, as it is at that moment.
constexpr std::uint64_t kEndOfFile = ~std::uint64_t{0};

}  // namespace

AppendFile::~AppendFile() { Close(); }

int AppendFile::Open(const std::filesystem::path& path) {
    Close();
    // Shared with the other writers and with readers; deleting it is not refused either,
    // so a user can still remove a day's file, which StillThere then tells.
    const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    handle_ = reinterpret_cast<std::intptr_t>(handle);
    return 0;
}

int AppendFile::Sync() const { return ::FlushFileBuffers(HandleOf(handle_)) ? 0 : LastError(); }

void AppendFile::Close() {
    if (handle_ == kNoHandle) return;
    Sync();
    ::CloseHandle(HandleOf(handle_));
    handle_ = kNoHandle;
}

void AppendFile::Lock() {
    OVERLAPPED whole{};
    ::LockFileEx(HandleOf(handle_), LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole);
}

void AppendFile::Unlock() {
    OVERLAPPED whole{};
    ::UnlockFileEx(HandleOf(handle_), 0, MAXDWORD, MAXDWORD, &whole);
}

int AppendFile::Size(std::int64_t& size) const {
    LARGE_INTEGER length{};
    if (!::GetFileSizeEx(HandleOf(handle_), &length)) return LastError();
    size = length.QuadPart;
    return 0;
}

int AppendFile::ReadAt(std::int64_t offset, char* buffer, std::size_t count, std::size_t& got) const {
    OVERLAPPED at = At(static_cast<std::uint64_t>(offset));
    DWORD read = 0;
    if (!::ReadFile(HandleOf(handle_), buffer, static_cast<DWORD>(count > INT_MAX ? INT_MAX : count), &read, &at) &&
        ::GetLastError() != ERROR_HANDLE_EOF)
        return LastError();
    got = read;
    return 0;
}

int AppendFile::Truncate(std::int64_t size) {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = size;
    return ::SetFileInformationByHandle(HandleOf(handle_), FileEndOfFileInfo, &end, sizeof end) ? 0 : LastError();
}

int AppendFile::Append(std::string_view bytes) {
    OVERLAPPED end = At(kEndOfFile);
    DWORD written = 0;
    if (!::WriteFile(HandleOf(handle_), bytes.data(), static_cast<DWORD>(bytes.size()), &written, &end))
        return LastError();
    return written == bytes.size() ? 0 : ENOSPC;
}

// A file deleted while open lingers until its last handle closes, marked for deletion.
int AppendFile::StillThere() const {
    FILE_STANDARD_INFO standard{};
    if (!::GetFileInformationByHandleEx(HandleOf(handle_), FileStandardInfo, &standard, sizeof standard))
        return LastError();
    return standard.DeletePending ? ENOENT : 0;
}

}  // namespace kalvio::platform
