/*
 * Keeps each key as one settings file in a per-user folder. Lookup loads the file afresh on every
 * call and takes no lock. Write holds a lock file from loading to replacing, so that writers who
 * take the same lock do not lose each other's changes: it loads, checks the condition, merges the
 * changes, renders the text and replaces the file. Load sorts every outcome into four states, and
 * both methods decide by that state.
 */
#include "platform/RegistryKey.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/FileLock.h"
#include "platform/ReplaceFile.h"
#include "platform/SettingsText.h"
#include "platform/Trace.h"
#include "platform/posix/UserFolder.h"

namespace kalvio::platform {
namespace {

namespace fs = std::filesystem;
using settings_text::Values;

// Missing is the default, so a plain {} stands for no file. Only Read comes with values and only
// Unreadable with an error.
struct Loaded {
    enum class State { Missing, Read, Damaged, Unreadable };
    State state = State::Missing;
    Values values;
    int error = 0;
};

Loaded Load(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR means that a part of the path is not a folder, so the settings file cannot exist
        // either.
        if (errno == ENOENT || errno == ENOTDIR) return {};
        return {Loaded::State::Unreadable, {}, errno};
    }
    // One byte past the limit is enough to know the file is too large.
    std::string text;
    char chunk[4096];
    ssize_t got = 0;
    // Stops after the chunk that passes the limit; Parse then refuses the text for its size, and
    // the file counts as Damaged.
    while (text.size() <= settings_text::kMaxFileSize && (got = ::read(fd, chunk, sizeof chunk)) != 0) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        text.append(chunk, static_cast<std::size_t>(got));
    }
    // errno is saved before close, which may change it.
    const int error = got < 0 ? errno : 0;
    ::close(fd);
    if (error != 0) return {Loaded::State::Unreadable, {}, error};
    auto values = settings_text::Parse(text);
    if (!values) return {Loaded::State::Damaged, {}, 0};
    return {Loaded::State::Read, std::move(*values), 0};
}

bool IsPermissionError(int error) { return error == EACCES || error == EPERM || error == EROFS; }

WriteResult Failed(WriteFailure failure, int error, fs::path path) { return {failure, error, false, std::move(path)}; }

// A temporary file seen while the lock is held belongs to a writer that died.
void RemoveStaleTemporaries(const fs::path& file) {
    // The prefix starts with this file's own name, so the temporaries of other keys in the same
    // folder are left alone.
    const std::string prefix = file.filename().string() + std::string(kReplaceTempInfix);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(file.parent_path(), ec)) {
        if (entry.path().filename().string().starts_with(prefix)) fs::remove(entry.path(), ec);
    }
}

// Replaces `file` by `data`, keeping the damaged file under `damagedCopy` when one is given.
WriteResult Replace(const fs::path& file, std::string_view data, const fs::path& damagedCopy) {
    const ReplaceOutcome outcome = ReplaceFile(file, data, FileAccess::OwnerOnly, damagedCopy);
    if (outcome.Replaced()) return {WriteFailure::None, 0, true, file};
    // When not even the temporary could be made, the folder is the likely obstacle, so the result
    // names the folder; a later failure names the file.
    if (!outcome.temporaryMade) {
        const WriteFailure failure =
            IsPermissionError(outcome.error) ? WriteFailure::ReadOnlyFolder : WriteFailure::System;
        return Failed(failure, outcome.error, file.parent_path());
    }
    return Failed(WriteFailure::System, outcome.error, file);
}

}  // namespace

RegistryKey::RegistryKey(std::string_view keyName) {
    std::string_view rest = keyName;
    constexpr std::string_view software = "Software\\";
    if (rest.substr(0, software.size()) == software) rest.remove_prefix(software.size());
    fs::path relative;
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t end = rest.find('\\', start);
        if (end == std::string_view::npos) end = rest.size();
        std::string part(rest.substr(start, end - start));
        // Doubled or trailing backslashes give empty parts, which are skipped; a part that is just
        // .. would step up to the parent folder.
        if (!part.empty() && part != "." && part != "..") relative /= part;
        // After the last part end equals rest.size(), so start becomes one more than that and the
        // loop ends.
        start = end + 1;
    }
    file_ = SettingsRoot() / relative;
    // Appended rather than set as the extension, which would turn a key named a.b into a.conf.
    file_ += ".conf";
}

fs::path RegistryKey::SettingsRoot() { return UserFolder("KALVIO_CONFIG_HOME", "XDG_CONFIG_HOME", ".config"); }

fs::path RegistryKey::DamagedFile() const {
    fs::path damaged = file_;
    damaged += ".damaged";
    return damaged;
}

bool RegistryKey::Exists() const {
    std::error_code ec;
    return fs::exists(file_, ec);
}

bool RegistryKey::CreateParent() const {
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    // create_directories also returns false when the folder was there already, so the answer comes
    // from looking at the folder afterwards.
    return fs::is_directory(file_.parent_path(), ec);
}

StoredValue RegistryKey::Lookup(std::string_view name, std::size_t bufferSize) const {
    const Loaded loaded = Load(file_);
    switch (loaded.state) {
        case Loaded::State::Missing: return {};
        case Loaded::State::Damaged:
            Trace("settings file " + file_.string() + " cannot be parsed; its values read as unreadable");
            return {StoredValue::State::Unreadable, {}};
        case Loaded::State::Unreadable:
            Trace("settings file " + file_.string() + " cannot be read: " + std::strerror(loaded.error));
            return {StoredValue::State::Unreadable, {}};
        case Loaded::State::Read: break;
    }
    const auto it = loaded.values.find(name);
    if (it == loaded.values.end()) return {};
    // bufferSize includes room for a closing zero byte: with 256, a value of 255 bytes fits and
    // one of 256 reads as unreadable.
    if (it->second.size() + 1 > bufferSize) return {StoredValue::State::Unreadable, {}};
    return {StoredValue::State::Found, it->second};
}

WriteResult RegistryKey::Write(const std::vector<std::pair<std::string, std::string>>& changes, WriteWhen when) const {
    // All names are checked before the lock is taken, so one bad name rejects the whole set and
    // leaves the disk untouched.
    for (const auto& change : changes) {
        if (!settings_text::IsValidName(change.first)) return Failed(WriteFailure::BadName, EINVAL, file_);
    }
    // The lock is on a file of its own because file_ itself gets replaced, and a lock on the old
    // file would not hold back whoever opens the new one.
    fs::path lockFile = file_;
    lockFile += ".lock";
    const FileLock lock(lockFile);
    if (!lock.Held()) {
        const int error = lock.Error();
        // No folder, so no key: nothing to do for a write that needs one.
        if (error == ENOENT && when == WriteWhen::KeyExists) return {WriteFailure::None, 0, false, file_};
        if (error == EWOULDBLOCK) return Failed(WriteFailure::Locked, error, file_);
        if (IsPermissionError(error)) return Failed(WriteFailure::ReadOnlyFolder, error, file_.parent_path());
        return Failed(WriteFailure::System, error, lockFile);
    }

    Loaded current = Load(file_);
    // A damaged or unreadable file counts as existing, so a write meant for a missing key leaves
    // it alone.
    const bool exists = current.state != Loaded::State::Missing;
    if ((when == WriteWhen::KeyExists && !exists) || (when == WriteWhen::KeyMissing && exists)) {
        return {WriteFailure::None, 0, false, file_};
    }
    // Values that cannot be read cannot be merged, and replacing the file would lose them.
    if (current.state == Loaded::State::Unreadable) return Failed(WriteFailure::UnreadableFile, current.error, file_);
    if (exists) {
        // Ask the system rather than the mode bits: it knows about owners, ACLs and
        // read-only mounts. Opening without truncation changes nothing.
        const int probe = ::open(file_.c_str(), O_WRONLY | O_CLOEXEC);
        if (probe < 0) {
            const int error = errno;
            return Failed(IsPermissionError(error) ? WriteFailure::ReadOnlyFile : WriteFailure::System, error, file_);
        }
        ::close(probe);
    }

    // Names not in changes keep their values. For a damaged file the map starts empty, so the new
    // file holds these changes alone.
    for (const auto& [name, value] : changes) current.values.insert_or_assign(name, value);
    const std::string text = settings_text::Render(current.values);
    // Parse applies the same limit, so a larger file would read back as damaged.
    if (text.size() > settings_text::kMaxFileSize) return Failed(WriteFailure::TooLarge, EFBIG, file_);

    RemoveStaleTemporaries(file_);
    const bool damaged = current.state == Loaded::State::Damaged;
    // Only a damaged file is kept as a copy, since its old content is not carried over into the
    // new text.
    WriteResult result = Replace(file_, text, damaged ? DamagedFile() : fs::path());
    if (result && damaged) {
        Trace("settings file " + file_.string() + " could not be parsed; kept as " + DamagedFile().string() +
              " and replaced by a new one");
    }
    return result;
}

}  // namespace kalvio::platform
