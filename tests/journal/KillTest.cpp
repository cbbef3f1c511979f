// Consoles killed while they record a change (a crash, a pulled power lead). Two
// processes write at once, each entry longer than a page so that a kill can tear one.
// What holds: every line that ends in a line break is a whole entry, and the next
// append cuts a torn one off, leaving the header and whole entries only.
#include <gmock/gmock.h>

#include <csignal>
#include <random>
#include <thread>

#include "Forked.h"
#include "JournalFolder.h"
#include "journal/EntryText.h"
#include "csv/CsvText.h"

namespace kalvio::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kTime = "2026-12-15T15:07:53.120+03:00";

journal::Entry LongEntry(int n) {
    journal::Entry entry = SampleEntry(kTime, n);
    entry.detail = std::string(6000, 'x');
    return entry;
}

std::uintmax_t SizeOf(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

// The header, then whole entries only; the first failure names the line.
void ExpectHeaderAndWholeEntries(const std::string& text, const std::string& context) {
    const std::string head = csv::text::kByteOrderMark + journal::entry_text::Header();
    ASSERT_EQ(text.rfind(head, 0), 0u) << context;
    std::size_t entries = 0;
    for (std::size_t start = head.size(), end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1, ++entries) {
        const auto entry = journal::entry_text::Parse(std::string_view(text).substr(start, end - start));
        ASSERT_TRUE(entry) << context << ", entry " << entries + 1;
        ASSERT_EQ(entry->detail, std::string(6000, 'x')) << context;
    }
    ASSERT_GT(entries, 0u) << context;
}

using KilledWhileRecording = JournalFolderTest;

TEST_F(KilledWhileRecording, LeavesWholeEntriesAndTheNextAppendCutsATornOne) {
    constexpr int kKills = 30;
    const fs::path file = record.FileOf("2026-12");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    const journal::Journal& shared = record;
    for (int kill = 0; kill < kKills; ++kill) {
        const auto before = SizeOf(file);
        pid_t writers[2];
        for (pid_t& writer : writers) {
            writer = Fork([&shared] {
                for (int n = 0;; ++n)
                    if (shared.Append(LongEntry(n)) != 0) return 1;
            });
            ASSERT_GT(writer, 0);
        }
        // Killed only once they are writing, at a moment the test cannot choose.
        const auto giveUp = std::chrono::steady_clock::now() + 30s;
        while (SizeOf(file) <= before + 10000 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(200us);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        for (pid_t writer : writers) ::kill(writer, SIGKILL);
        for (pid_t writer : writers) ASSERT_EQ(ExitCode(writer), 128 + SIGKILL) << "a writer ended on its own";

        ASSERT_NO_FATAL_FAILURE(ExpectHeaderAndWholeEntries(Contents(file), "after kill " + std::to_string(kill)));
    }

    ASSERT_EQ(record.Append(LongEntry(-1)), 0);
    const std::string text = Contents(file);
    ExpectHeaderAndWholeEntries(text, "after the next append");
    EXPECT_EQ(record.Read().back(), LongEntry(-1));
}

}  // namespace
}  // namespace kalvio::test
