#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace kalvio::test {

// Points the settings root at a fresh folder for the object's life, on a memory file
// system when there is one: tests that save thousands of times would otherwise spend
// minutes in fsync, which only matters for power loss, not for what they check.
class ScratchSettingsRoot {
public:
    ScratchSettingsRoot() {
        const char* own = std::getenv("KALVIO_CONFIG_HOME");
        previous_ = own ? own : "";
        const bool shm = ::access("/dev/shm", W_OK) == 0;
        std::string pattern = (shm ? std::string("/dev/shm") : previous_) + "/kalvio-settings-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) root_ = pattern;
        ::setenv("KALVIO_CONFIG_HOME", root_.c_str(), 1);
    }
    ~ScratchSettingsRoot() {
        ::setenv("KALVIO_CONFIG_HOME", previous_.c_str(), 1);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ScratchSettingsRoot(const ScratchSettingsRoot&) = delete;
    ScratchSettingsRoot& operator=(const ScratchSettingsRoot&) = delete;

    bool Ready() const { return !root_.empty(); }

private:
    std::string previous_;
    std::string root_;
};

}  // namespace kalvio::test
