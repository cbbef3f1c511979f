#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "TempFolder.h"

namespace kalvio::test {

// Points the settings root at a fresh folder for the object's life (on Windows, the
// settings key below a registry key of its own), on a memory file system when there is
// one: tests that save thousands of times would otherwise spend minutes in fsync, which
// only matters for power loss, not for what they check. Named on construction, so keys
// made after it are the test's own.
class ScratchSettingsRoot {
public:
    ScratchSettingsRoot() { root_.NameIn("KALVIO_CONFIG_HOME"); }
    ScratchSettingsRoot(const ScratchSettingsRoot&) = delete;
    ScratchSettingsRoot& operator=(const ScratchSettingsRoot&) = delete;

    bool Ready() const { return !root_.Path().empty(); }

private:
    // Memory where the system has a folder of it, else beside the present settings root.
    static std::filesystem::path Parent() {
        std::error_code ec;
        if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
        const char* own = std::getenv("KALVIO_CONFIG_HOME");
        return own ? own : "";
    }

    TempFolder root_{"settings", Parent()};
};

}  // namespace kalvio::test
