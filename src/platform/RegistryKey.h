#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kalvio::platform {

// What reading one value found.
struct StoredValue {
    enum class State {
        Found,
        Missing,     // no settings file, or no such value in it
        Unreadable,  // the file cannot be read or parsed, or the value is too long
    };
    State state = State::Missing;
    std::string text;  // when found
};

enum class WriteFailure {
    None,
    ReadOnlyFile,    // the settings file exists and may not be written
    ReadOnlyFolder,  // its folder takes no new file
    UnreadableFile,  // it exists and cannot be read, so its other values cannot be kept
    Locked,          // another program held the settings lock too long
    TooLarge,        // the file would grow past its size limit
    BadName,
    System,  // any other failed step; see `error`
};

struct WriteResult {
    WriteFailure failure = WriteFailure::None;
    int error = 0;               // errno of the failed step
    bool written = false;        // false also when the write's condition did not hold
    std::filesystem::path path;  // what could not be written
    explicit operator bool() const { return failure == WriteFailure::None; }
};

// The failure in plain English, for the trace and command-line tools.
std::string Describe(const WriteResult& result);

// When a write is to happen, judged under the lock so that no other writer slips in.
enum class WriteWhen { Always, KeyExists, KeyMissing };

// A per-user settings key. On Windows it is the registry key itself, under
// HKEY_CURRENT_USER (File() is then its full name). Elsewhere it is kept as a small
// text file: the key "Software\A\B\C" is the
// file A/B/C.conf under the settings root, its parent the folder A/B. Processes share
// it: a write locks "C.conf.lock" beside it, reads the whole file, changes it and
// replaces it through a temporary file of its own, so concurrent writers lose nothing
// and a reader sees the old file or the new one, never a mix. Reads take no lock and
// work on a file that may not be written.
class RegistryKey {
public:
    explicit RegistryKey(std::string_view keyName);

    // $KALVIO_CONFIG_HOME, else $XDG_CONFIG_HOME, else ~/.config. On Windows only
    // $KALVIO_CONFIG_HOME, which moves the key below one of its own (tests, portable use).
    static std::filesystem::path SettingsRoot();

    const std::filesystem::path& File() const { return file_; }
    // Where a file that cannot be parsed is kept when a write replaces it.
    std::filesystem::path DamagedFile() const;
    // Whether the settings file is there, readable or not.
    bool Exists() const;
    bool CreateParent() const;

    // `bufferSize` counts a terminator: a value of that length or longer is unreadable.
    StoredValue Lookup(std::string_view name, std::size_t bufferSize) const;
    // The value when found.
    std::optional<std::string> Read(std::string_view name, std::size_t bufferSize) const;

    WriteResult Write(std::string_view name, std::string_view value, WriteWhen when = WriteWhen::Always) const;
    // Several values in one replacement of the file.
    WriteResult Write(const std::vector<std::pair<std::string, std::string>>& changes,
                      WriteWhen when = WriteWhen::Always) const;

private:
    std::filesystem::path file_;
};

}  // namespace kalvio::platform
