// The main of every test program: each run gets a private settings directory and may
// reach loopback peers only, whoever starts it and however.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "TestEnvironment.h"
#include "platform/TcpClient.h"

int main(int argc, char** argv) {
    using kalvio::test::SetEnvironment;
    const kalvio::test::TempFolder home("test");
    if (home.Path().empty()) return 2;
    const std::string dir = home.Path().string();
    SetEnvironment("KALVIO_CONFIG_HOME", dir);
    SetEnvironment("XDG_CONFIG_HOME", dir);
    SetEnvironment("KALVIO_DATA_HOME", dir);
    SetEnvironment("XDG_DATA_HOME", dir);
    SetEnvironment("KALVIO_LOOPBACK_ONLY", "1");
    // An empty device folder: port lists show what a test puts there, not this machine's.
    const std::filesystem::path devices = home / "dev";
    std::error_code ec;
    if (!std::filesystem::create_directory(devices, ec)) return 2;
    SetEnvironment("KALVIO_DEVICE_ROOT", devices.string());
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) SetEnvironment("QT_QPA_PLATFORM", "offscreen");
    // As the program does at start-up.
    if (!kalvio::platform::StartSockets()) return 2;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
