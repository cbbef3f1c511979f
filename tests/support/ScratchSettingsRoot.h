#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "TempFolder.h"

namespace kalvio::test {

// Points the settings root at a fresh folder for the object's life, on a memory file
// system when there is one: tests that save thousands of times would otherwise spend
// minutes in fsync, which only matters for power loss, not for what they check.
class ScratchSettingsRoot {
public:
    ScratchSettingsRoot() { root_.NameIn("KALVIO_CONFIG_HOME"); }
    ScratchSettingsRoot(const ScratchSettingsRoot&) = delete;
    ScratchSettingsRoot& operator=(const ScratchSettingsRoot&) = delete;

    bool Ready() const { return !root_.Path().empty(); }

private:
    // Memory when there is some to write to, else beside the present settings root.
    static std::filesystem::path Parent() {
        if (::access("/dev/shm", W_OK) == 0) return "/dev/shm";
        const char* own = std::getenv("KALVIO_CONFIG_HOME");
        return own ? own : "";
    }

    TempFolder root_{"settings", Parent()};
};

}  // namespace kalvio::test
