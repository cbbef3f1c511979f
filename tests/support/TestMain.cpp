// The main of every test program: each run gets a private settings directory and may
// reach loopback peers only, whoever starts it and however.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "TestEnvironment.h"
#include "platform/TcpClient.h"

namespace {

namespace fs = std::filesystem;

// A folder of this run's own, made new so no other run shares it.
fs::path PrivateFolder() {
    std::random_device seed;
    std::error_code ec;
    const fs::path temporary = fs::temp_directory_path(ec);
    if (ec) return {};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path folder = temporary / ("kalvio-test-" + std::to_string(seed()));
        if (fs::create_directory(folder, ec)) {
            fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
            return folder;
        }
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    using kalvio::test::SetEnvironment;
    const fs::path dir = PrivateFolder();
    if (dir.empty()) return 2;
    SetEnvironment("KALVIO_CONFIG_HOME", dir.string());
    SetEnvironment("XDG_CONFIG_HOME", dir.string());
    SetEnvironment("KALVIO_LOOPBACK_ONLY", "1");
    // An empty device folder: port lists show what a test puts there, not this machine's.
    const fs::path devices = dir / "dev";
    std::error_code ec;
    if (!fs::create_directory(devices, ec)) return 2;
    SetEnvironment("KALVIO_DEVICE_ROOT", devices.string());
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) SetEnvironment("QT_QPA_PLATFORM", "offscreen");
    // As the program does at start-up.
    if (!kalvio::platform::StartSockets()) return 2;
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    fs::remove_all(dir, ec);
    return rc;
}
