#pragma once
#include <filesystem>
#include <string_view>

namespace kalvio::platform {

// Who may read a replaced file: the settings stay the user's own; a document saved for
// the user gets the permissions the user gives new files.
enum class FileAccess { OwnerOnly, Document };

// The temporary file of a replace is named "<file name>.tmp-<six characters>", so a
// writer that later holds the file's lock can remove one a crashed writer left.
inline constexpr std::string_view kReplaceTempInfix = ".tmp-";

struct ReplaceOutcome {
    int error = 0;               // errno of the failed step, 0 once the file is replaced
    bool temporaryMade = false;  // false: the folder took no new file (read-only, missing, full)
    bool Replaced() const { return error == 0; }
};

// A new name "<file name>.tmp-<six characters>" beside `file`, for the system forms of
// ReplaceFile; `process` keeps the names of processes replacing one file at once apart.
std::filesystem::path ReplaceTemporaryName(const std::filesystem::path& file, unsigned long long process);

// Replaces `file` by `contents`: written to a temporary file beside it and synced, then
// renamed over it and the folder synced, so the file holds the old contents or the new,
// never a part. With `oldCopy` given, the old file first takes that name. A failed
// replace removes its temporary file.
ReplaceOutcome ReplaceFile(const std::filesystem::path& file, std::string_view contents, FileAccess access,
                           const std::filesystem::path& oldCopy = {});

}  // namespace kalvio::platform
