#include "platform/ReplaceFile.h"

#include <windows.h>
// windows.h makes ReplaceFile a macro for its own ReplaceFileA; this file defines ours.
#undef ReplaceFile

#include <algorithm>
#include <cerrno>

#include "platform/win32/Errno.h"

namespace kalvio::platform {
namespace {

namespace fs = std::filesystem;

int LastError() { return win32::ErrnoOf(::GetLastError()); }

// A new file takes the folder's inherited permissions, which is what a document should
// get; the settings live in the registry here, so no file needs to be kept private.
HANDLE CreateTemporary(const fs::path& file, fs::path& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = ReplaceTemporaryName(file, ::GetCurrentProcessId());
        const HANDLE handle =
            ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return handle;
    }
    return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE handle, std::string_view data) {
    while (!data.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1U << 30));
        DWORD put = 0;
        if (!::WriteFile(handle, data.data(), chunk, &put, nullptr)) return false;
        if (put == 0) {
            ::SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        data.remove_prefix(put);
    }
    return true;
}

// ReplaceFileW keeps what the old file carried (its attributes and permissions) and can
// keep the old file itself; with nothing to replace, a written-through move.
bool PutInPlace(const fs::path& temporary, const fs::path& file, const fs::path& oldCopy) {
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // Replacing too, so a file another writer made in the meantime does not fail this one.
        return ::MoveFileExW(temporary.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }
    // A folder is never replaced by a file, as rename refuses on POSIX; not every
    // ReplaceFileW refuses it (Wine's moves the folder aside).
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    return ::ReplaceFileW(file.c_str(), temporary.c_str(), oldCopy.empty() ? nullptr : oldCopy.c_str(),
                          REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
}

}  // namespace

ReplaceOutcome ReplaceFile(const fs::path& file, std::string_view contents, FileAccess /*access*/,
                           const fs::path& oldCopy) {
    // Not every ReplaceFileW takes a bare name (Wine's fails with "directory name invalid").
    std::error_code unused;
    const fs::path whole = fs::absolute(file, unused);
    fs::path temporary;
    const HANDLE handle = CreateTemporary(whole, temporary);
    if (handle == INVALID_HANDLE_VALUE) return {LastError(), false};
    int error = WriteAll(handle, contents) && ::FlushFileBuffers(handle) ? 0 : LastError();
    if (!::CloseHandle(handle) && error == 0) error = LastError();
    if (error == 0 && !PutInPlace(temporary, whole, oldCopy)) error = LastError();
    if (error != 0) {
        ::DeleteFileW(temporary.c_str());
        return {error, true};
    }
    return {0, true};
}

}  // namespace kalvio::platform
