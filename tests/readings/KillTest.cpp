// A console killed while it logs (a crash, a pulled power lead of the laptop's session)
// leaves a file every reader can take: the header, then whole rows only.
#include <gmock/gmock.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "ReadingsFolder.h"
#include "readings/CsvText.h"
#include "readings/ReadingRows.h"
#include "readings/ReadingsLog.h"

namespace kalvio::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kDay = "2026-12-15";

// Logs sensor rows as fast as the queue takes them until it is killed.
[[noreturn]] void LogUntilKilled(const fs::path& folder) {
    readings::ReadingsLog log;
    if (log.Start(folder, "kalvio-sensor", readings::rows::SensorHeader(), kDay, {}) != 0) ::_exit(1);
    model::PollSnapshot s;
    for (std::uint16_t n = 0;; ++n) {
        s.adcCode1 = n;
        s.concentration = n / 100.0f;
        if (!log.Add(kDay, {readings::rows::SensorRow(std::chrono::system_clock::now(), s)})) std::this_thread::sleep_for(1ms);
    }
}

std::uintmax_t SizeOf(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

class KilledWhileLogging : public ReadingsFolderTest {};

TEST_F(KilledWhileLogging, LeavesTheHeaderAndWholeRowsOnly) {
    constexpr int kKills = 30;
    const fs::path file = folder / (std::string("kalvio-sensor-") + kDay + ".csv");
    const std::string header = readings::rows::SensorHeader();
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    for (int kill = 0; kill < kKills; ++kill) {
        // Past the header, and past what earlier children wrote.
        const auto before = std::max<std::uintmax_t>(SizeOf(file), std::string(readings::csv_text::kByteOrderMark).size() + header.size());
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) LogUntilKilled(folder);
        // Killed only once it is writing rows, at a moment the test cannot choose.
        const auto giveUp = std::chrono::steady_clock::now() + 30s;
        while (SizeOf(file) <= before && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(200us);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the logger ended on its own, status " << status;

        // As the kill left it, before any later start could tidy it.
        const std::string text = Contents(file);
        ASSERT_EQ(text.rfind(readings::csv_text::kByteOrderMark + header, 0), 0u) << "kill " << kill;
        ASSERT_EQ(text.back(), '\n') << "a torn row after kill " << kill;
        const auto lines = Lines(file);
        ASSERT_GT(lines.size(), 1u);
        for (std::size_t i = 1; i < lines.size(); ++i)
            ASSERT_EQ(std::count(lines[i].begin(), lines[i].end(), ','), 7) << "kill " << kill << ", line " << i << ": " << lines[i];
    }
}

}  // namespace
}  // namespace kalvio::test
