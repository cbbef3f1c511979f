/*
 * Maps Win32 error codes to errno values through one switch, several codes sharing a value where
 * callers need no finer distinction. It keeps no state and does not read the last error itself, so
 * the caller passes the code in.
 */
#include "platform/win32/Errno.h"

#include <windows.h>

#include <cerrno>

namespace kalvio::platform::win32 {

namespace {
// ERROR_DISK_QUOTA_EXCEEDED, which MinGW's headers do not name.
constexpr unsigned long kDiskQuotaExceeded = 1295;
}  // namespace

int ErrnoOf(unsigned long win32Error) {
    switch (win32Error) {
        case ERROR_SUCCESS: return 0;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        // Kept apart from ENOSPC, so a used-up quota can be told from a full disk.
        case kDiskQuotaExceeded: return kQuotaExceeded;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        // A file marked for deletion counts as already gone.
        case ERROR_DELETE_PENDING: return ENOENT;
        case ERROR_DIRECTORY: return ENOTDIR;
        case ERROR_ACCESS_DENIED:
        // A file held or locked by another program reads as denied access, the same as missing
        // rights.
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return EACCES;
        case ERROR_WRITE_PROTECT: return EROFS;
        case ERROR_NOT_READY:
        case ERROR_GEN_FAILURE:
        case ERROR_DEVICE_REMOVED:
        case ERROR_DEV_NOT_EXIST: return ENODEV;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_INVALID_PARAMETER:
        case ERROR_INVALID_NAME: return EINVAL;
        case ERROR_FILE_TOO_LARGE: return EFBIG;
        case ERROR_BUSY: return EBUSY;
        // An unlisted code becomes EIO, so an unknown failure is never taken for success.
        default: return EIO;
    }
}

}  // namespace kalvio::platform::win32
