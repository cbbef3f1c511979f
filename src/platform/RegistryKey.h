#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kalvio::platform {

// A per-user settings key kept as a small text file: the key "Software\A\B\C" is the
// file A/B/C.conf under the settings root, its parent the folder A/B. One Name=Value
// line per value, UTF-8; every write replaces the file atomically.
class RegistryKey {
public:
    explicit RegistryKey(std::string_view keyName);

    // $KALVIO_CONFIG_HOME, else $XDG_CONFIG_HOME, else ~/.config.
    static std::filesystem::path SettingsRoot();

    const std::filesystem::path& File() const { return file_; }
    bool Exists() const;
    bool CreateParent() const;
    // Creates the key (an empty file) when it is missing.
    bool Create() const;
    // The value, or nothing when it is missing, unreadable or does not fit a buffer of
    // `bufferSize` bytes with its terminator.
    std::optional<std::string> Read(std::string_view name, std::size_t bufferSize) const;
    bool Write(std::string_view name, std::string_view value) const;
    // Several values in one atomic replacement of the file.
    bool Write(const std::vector<std::pair<std::string, std::string>>& values) const;

private:
    std::filesystem::path file_;
};

}  // namespace kalvio::platform
