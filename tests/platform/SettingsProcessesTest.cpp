#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Forked.h"
#include "ScratchSettingsRoot.h"
#include "platform/RegistryKey.h"
#include "platform/SettingsText.h"

namespace kalvio::test {
namespace {

namespace fs = std::filesystem;
using platform::RegistryKey;

constexpr const char* kKeyName = "Software\\Store\\Shared\\1.0";

class SettingsProcesses : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(root.Ready()); }
    ScratchSettingsRoot root;
};

// Four programs (windows of the tool, the password tool) save values of their own at
// once, while values saved before must stay.
TEST_F(SettingsProcesses, ConcurrentWritersLoseNothing) {
    constexpr int kWriters = 4;
    constexpr int kSaves = 400;
    const RegistryKey key(kKeyName);
    ASSERT_TRUE(key.CreateParent());
    const std::vector<std::pair<std::string, std::string>> kept = {
        {"PortName", "COM3"}, {"BaudRate", "19200"},      {"NumberDevice", "7"},   {"ScanRate", "500"},
        {"TypeConnect", "2"}, {"AddressIP", "127.0.0.1"}, {"PortEthernet", "1502"}};
    ASSERT_TRUE(key.Write(kept));

    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.push_back(Fork([w] {
            const RegistryKey own(kKeyName);
            for (int i = 0; i < kSaves; ++i)
                if (!own.Write("Writer" + std::to_string(w), std::to_string(i))) return 1;
            return 0;
        }));
    }
    for (pid_t pid : writers) EXPECT_EQ(ExitCode(pid), 0);

    for (int w = 0; w < kWriters; ++w)
        EXPECT_EQ(key.Read("Writer" + std::to_string(w), 20), std::to_string(kSaves - 1)) << "writer " << w;
    for (const auto& [name, value] : kept) EXPECT_EQ(key.Read(name, 20), value) << name;
}

// One save: every value carries the same generation, the padding makes the file span
// many pages, so a torn or mixed file cannot pass for a whole one.
std::vector<std::pair<std::string, std::string>> Generation(long g) {
    const std::string n = std::to_string(g);
    return {{"First", n}, {"Padding", std::string(20000, 'p') + n}, {"Second", n}};
}

// The generation the file holds, or -1 when it is not exactly one whole generation.
long GenerationIn(const RegistryKey& key) {
    const auto first = key.Read("First", 40);
    if (!first) return -1;
    const long g = std::stol(*first);
    for (const auto& [name, value] : Generation(g))
        if (key.Read(name, platform::settings_text::kMaxFileSize) != value) return -1;
    return g;
}

// A writer killed at any point leaves the file it found or the one it was writing:
// never a mix, a truncated file or none.
TEST_F(SettingsProcesses, WriterKilledAtAnyPointLeavesOldOrNewFile) {
    constexpr int kKills = 1000;
    const RegistryKey key(kKeyName);
    ASSERT_TRUE(key.CreateParent());
    ASSERT_TRUE(key.Write(Generation(0)));

    // Kills land anywhere up to twice the time a forked writer takes for its first write
    // on this machine (a sanitizer or a loaded machine makes that far longer than 1 ms).
    const auto started = std::chrono::steady_clock::now();
    const pid_t probe = Fork([] { return RegistryKey(kKeyName).Write(Generation(1)) ? 0 : 1; });
    ASSERT_GT(probe, 0);
    ASSERT_EQ(ExitCode(probe), 0);
    const auto firstWrite =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delayUs(0, std::max<long>(1000, 2 * firstWrite.count()));
    long seen = GenerationIn(key);
    ASSERT_EQ(seen, 1);
    int advanced = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t writer = Fork([seen] {
            const RegistryKey own(kKeyName);
            for (long g = seen + 1;; ++g)
                if (!own.Write(Generation(g))) return 1;
        });
        ASSERT_GT(writer, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(writer, SIGKILL);
        ASSERT_EQ(ExitCode(writer), 128 + SIGKILL) << "the writer failed on its own";

        const long now = GenerationIn(key);
        ASSERT_GE(now, seen) << "after kill " << kill << " the file is not a whole generation";
        advanced += now > seen;
        seen = now;
        ASSERT_FALSE(fs::exists(key.DamagedFile())) << "after kill " << kill;
    }
    EXPECT_GT(advanced, 0) << "no writer got as far as a write";

    // The next write clears the temporary files of the killed ones.
    ASSERT_TRUE(key.Write(Generation(seen + 1)));
    for (const auto& entry : fs::directory_iterator(key.File().parent_path())) {
        const auto name = entry.path().filename().string();
        EXPECT_TRUE(name == "1.0.conf" || name == "1.0.conf.lock") << "left behind: " << name;
    }
}

}  // namespace
}  // namespace kalvio::test
