// The main of every test program: each run gets a private settings directory and may
// reach loopback peers only, whoever starts it and however.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
    char pattern[] = "/tmp/kalvio-test-XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    if (dir == nullptr) return 2;
    ::setenv("KALVIO_CONFIG_HOME", dir, 1);
    ::setenv("XDG_CONFIG_HOME", dir, 1);
    ::setenv("KALVIO_LOOPBACK_ONLY", "1", 1);
    // An empty device folder: port lists show what a test puts there, not this machine's.
    const std::string devices = std::string(dir) + "/dev";
    if (::mkdir(devices.c_str(), 0700) != 0) return 2;
    ::setenv("KALVIO_DEVICE_ROOT", devices.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return rc;
}
