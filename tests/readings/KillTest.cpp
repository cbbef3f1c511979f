// A console killed while it logs (a crash, a pulled power lead of the laptop's session).
// A kill can cut the row being written: the kernel checks for a fatal signal between
// the pages of one write. What holds: every line that ends in a line break is a whole
// row, so a reader that takes whole lines is never misled meanwhile, and the next start
// cuts the torn row off before it writes, leaving the header and whole rows only.
#include <gmock/gmock.h>

#include <csignal>
#include <random>
#include <regex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "ReadingsFolder.h"
#include "csv/CsvText.h"
#include "readings/ReadingRows.h"
#include "readings/ReadingsLog.h"

namespace kalvio::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kDay = "2026-12-15";

// Starts logging as a console does; 0, else errno.
int StartLog(readings::ReadingsLog& log, const fs::path& folder) {
    return log.Start(folder, "kalvio-sensor", readings::rows::SensorHeader(), kDay, {});
}

// Logs sensor rows as fast as the queue takes them until it is killed.
[[noreturn]] void LogUntilKilled(const fs::path& folder) {
    readings::ReadingsLog log;
    if (StartLog(log, folder) != 0) ::_exit(1);
    model::PollSnapshot s;
    for (std::uint16_t n = 0;; ++n) {
        s.adcCode1 = n;
        s.concentration = n / 100.0f;
        if (!log.Add(kDay, {readings::rows::SensorRow(std::chrono::system_clock::now(), s)}))
            std::this_thread::sleep_for(1ms);
    }
}

std::uintmax_t SizeOf(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

// The header, then the whole rows LogUntilKilled writes; a row glued to a torn one is not.
void ExpectHeaderAndWholeRows(const std::string& text, const std::string& context) {
    static const std::regex row(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d,0,0,[0-9.e+-]+,\d+,0,0,0)");
    const std::string head = csv::text::kByteOrderMark + readings::rows::SensorHeader();
    ASSERT_EQ(text.rfind(head, 0), 0u) << context;
    std::size_t rows = 0;
    for (std::size_t start = head.size(), end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1, ++rows)
        ASSERT_TRUE(std::regex_match(text.substr(start, end - start), row))
            << context << ", row " << rows + 1 << ": " << text.substr(start, end - start);
    ASSERT_GT(rows, 0u) << context;
}

class KilledWhileLogging : public ReadingsFolderTest {};

TEST_F(KilledWhileLogging, LeavesWholeLinesAndTheNextStartCutsATornRow) {
    constexpr int kKills = 30;
    const fs::path file = folder / (std::string("kalvio-sensor-") + kDay + ".csv");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    for (int kill = 0; kill < kKills; ++kill) {
        // Past the header, and past what earlier children wrote.
        const auto before = std::max<std::uintmax_t>(
            SizeOf(file), std::string(csv::text::kByteOrderMark).size() + readings::rows::SensorHeader().size());
        // Each child is also the next start after the kill before it.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) LogUntilKilled(folder);
        // Killed only once it is writing rows, at a moment the test cannot choose.
        const auto giveUp = std::chrono::steady_clock::now() + 30s;
        while (SizeOf(file) <= before && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(200us);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the logger ended on its own, status " << status;

        // As the kill left it: whatever follows the last line break is the torn row.
        ASSERT_NO_FATAL_FAILURE(ExpectHeaderAndWholeRows(Contents(file), "after kill " + std::to_string(kill)));
    }

    readings::ReadingsLog next;
    ASSERT_EQ(StartLog(next, folder), 0);
    ASSERT_TRUE(next.Stop());
    const std::string text = Contents(file);
    ASSERT_EQ(text.back(), '\n') << "the torn row outlived the next start";
    ExpectHeaderAndWholeRows(text, "after the next start");
}

}  // namespace
}  // namespace kalvio::test
