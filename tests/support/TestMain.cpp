// The main of every test program: each run gets a private settings directory and may
// reach loopback peers only, whoever starts it and however.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "TempFolder.h"

int main(int argc, char** argv) {
    const kalvio::test::TempFolder home("test");
    if (home.Path().empty()) return 2;
    const char* dir = home.Path().c_str();
    ::setenv("KALVIO_CONFIG_HOME", dir, 1);
    ::setenv("XDG_CONFIG_HOME", dir, 1);
    ::setenv("KALVIO_DATA_HOME", dir, 1);
    ::setenv("XDG_DATA_HOME", dir, 1);
    ::setenv("KALVIO_LOOPBACK_ONLY", "1", 1);
    // An empty device folder: port lists show what a test puts there, not this machine's.
    const std::string devices = (home / "dev").string();
    if (::mkdir(devices.c_str(), 0700) != 0) return 2;
    ::setenv("KALVIO_DEVICE_ROOT", devices.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
