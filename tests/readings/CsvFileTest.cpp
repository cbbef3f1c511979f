// The readings files as a spreadsheet and a person find them: typed cells, one file a
// day, whole lines after any interruption, and one report when the disk refuses.
#include <gmock/gmock.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "NamedCase.h"
#include "ReadingsFolder.h"
#include "platform/AppendFile.h"
#include "csv/CsvText.h"
#include "readings/ReadingRows.h"
#include "readings/ReadingsLog.h"

namespace kalvio::test {
namespace {

namespace fs = std::filesystem;
using csv::DailyCsvFile;
using csv::text::DayStamp;
using readings::ReadingsLog;
using ::testing::ElementsAre;

constexpr const char* kBom = "\xEF\xBB\xBF";

// What a spreadsheet's import makes of the file, one row a line (see read_csv.py).
std::vector<std::string> SpreadsheetRows(const fs::path& file) {
    const std::string command = std::string("python3 '") + KALVIO_CSV_READER + "' '" + file.string() + "'";
    std::vector<std::string> rows;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return rows;
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0) << "the reader failed on " << file;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        rows.push_back(text.substr(start, end - start));
    return rows;
}

// Writes `lines` stamped with `day` through a log and waits until they are on disk.
void Log(const fs::path& folder, const std::string& stem, const std::string& header,
         const std::vector<std::pair<std::string, std::string>>& lines) {
    ReadingsLog log;
    ASSERT_EQ(log.Start(folder, stem, header, lines.front().first, {}), 0);
    for (const auto& [day, line] : lines) ASSERT_TRUE(log.Add(day, {line}));
    ASSERT_TRUE(log.Stop());
}

class ReadingsFiles : public ReadingsFolderTest {};

TEST_F(ReadingsFiles, SpreadsheetReadsTheSensorFileAsNumbersDatesAndCyrillicHeaders) {
    const auto time = MoscowTime(2026, 12, 15, 15, 7, 53, 120);
    model::PollSnapshot s;
    s.threshold1 = 20;
    s.threshold2 = 40;
    s.concentration = 1256 / 100.0f;
    s.adcCode1 = 1234;
    s.adcCode2 = 4321;
    s.dacCode = 65535;
    s.stateWord = 17;
    model::PollSnapshot small = s;
    small.concentration = 5 / 100.0f;
    Log(folder, "kalvio-sensor", readings::rows::SensorHeader(),
        {{DayStamp(time), readings::rows::SensorRow(time, s)},
         {DayStamp(time), readings::rows::SensorRow(time, small)}});

    const fs::path file = folder / "kalvio-sensor-2026-12-15.csv";
    EXPECT_EQ(Contents(file).substr(0, 3), kBom);
    EXPECT_THAT(SpreadsheetRows(file),
                ElementsAre("T:Время\tT:Порог 1 (% НКПР)\tT:Порог 2 (% НКПР)\tT:Концентрация (% НКПР)\t"
                            "T:Код АЦП (1 канал)\tT:Код АЦП (2 канал)\tT:Код ЦАП\tT:Слово состояния",
                            "D:2026-12-15T15:07:53.120+03:00\tN:20\tN:40\tN:12.56\tN:1234\tN:4321\tN:65535\tN:17",
                            "D:2026-12-15T15:07:53.120+03:00\tN:20\tN:40\tN:0.05\tN:1234\tN:4321\tN:65535\tN:17"));
}

TEST_F(ReadingsFiles, SpreadsheetReadsARowPerCellOfTheIndicatorCycle) {
    const auto time = MoscowTime(2026, 1, 2, 3, 4, 5, 6);
    model::LiveRecord lost{};
    lost.linkLost = 1;
    model::LiveRecord alarm{};
    alarm.threshold1 = 20;
    alarm.threshold2 = 45;
    alarm.concentration = 3012;
    alarm.stateWord = 4;
    std::vector<std::pair<std::string, std::string>> lines;
    for (const std::string& line : readings::rows::IndicatorRows(time, {{0, 31, lost}, {20, 25, alarm}}))
        lines.push_back({DayStamp(time), line});
    Log(folder, "kalvio-indicator", readings::rows::IndicatorHeader(), lines);

    EXPECT_THAT(SpreadsheetRows(folder / "kalvio-indicator-2026-01-02.csv"),
                ElementsAre("T:Время\tT:Ячейка\tT:БС №\tT:Нет связи\tT:Порог 1 (% НКПР)\tT:Порог 2 (% НКПР)\t"
                            "T:Концентрация (% НКПР)\tT:Слово состояния",
                            "D:2026-01-02T03:04:05.006+03:00\tN:1\tN:31\tN:1\tN:0\tN:0\tN:0\tN:0",
                            "D:2026-01-02T03:04:05.006+03:00\tN:21\tN:25\tN:0\tN:20\tN:45\tN:30.12\tN:4"));
}

TEST_F(ReadingsFiles, EachLocalDayHasItsOwnFileWithItsOwnHeader) {
    const auto lastBefore = MoscowTime(2026, 12, 31, 23, 59, 59, 999);
    const auto firstAfter = MoscowTime(2027, 1, 1, 0, 0, 0, 0);
    Log(folder, "kalvio-sensor", "header\n",
        {{DayStamp(lastBefore), "old year\n"}, {DayStamp(firstAfter), "new year\n"}});
    EXPECT_EQ(Contents(folder / "kalvio-sensor-2026-12-31.csv"), std::string(kBom) + "header\nold year\n");
    EXPECT_EQ(Contents(folder / "kalvio-sensor-2027-01-01.csv"), std::string(kBom) + "header\nnew year\n");
}

struct ReopenCase : NamedCase {
    std::string before;  // what a killed or starved writer left
    std::string after;   // the file once reopened and given one line
};

class ReopenedFile : public ReadingsFolderTest, public ::testing::WithParamInterface<ReopenCase> {};

TEST_P(ReopenedFile, KeepsWholeLinesAndCutsATornOne) {
    const fs::path file = folder / "log-2026-12-15.csv";
    std::ofstream(file, std::ios::binary) << GetParam().before;
    DailyCsvFile daily(folder, "log", "h\n");
    ASSERT_EQ(daily.Append("2026-12-15", "next\n"), 0);
    EXPECT_EQ(Contents(file), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReopenedFile,
    ::testing::Values(ReopenCase{{"Whole"}, std::string(kBom) + "h\nrow\n", std::string(kBom) + "h\nrow\nnext\n"},
                      ReopenCase{{"TornRow"}, std::string(kBom) + "h\nrow\nro", std::string(kBom) + "h\nrow\nnext\n"},
                      ReopenCase{{"TornHeader"}, std::string(kBom) + "h", std::string(kBom) + "h\nnext\n"},
                      ReopenCase{{"Empty"}, "", std::string(kBom) + "h\nnext\n"},
                      // Far more than one read back: the cut looks past a whole block.
                      ReopenCase{{"LongTornRow"},
                                 std::string(kBom) + "h\n" + std::string(10000, 'x'),
                                 std::string(kBom) + "h\nnext\n"}),
    kCaseName);

// Two windows may log to one file; the other one was killed halfway through a row.
TEST_F(ReadingsFiles, ARowTornByAnotherWriterIsCutBeforeTheNextLine) {
    const fs::path file = folder / "log-2026-12-15.csv";
    DailyCsvFile daily(folder, "log", "h\n");
    ASSERT_EQ(daily.Append("2026-12-15", "mine\n"), 0);
    std::ofstream(file, std::ios::binary | std::ios::app) << "theirs, to";
    ASSERT_EQ(daily.Append("2026-12-15", "next\n"), 0);
    EXPECT_EQ(Contents(file), std::string(kBom) + "h\nmine\nnext\n");
}

// Another writer of the file (a second window, or another program) holds its lock
// halfway through a row: an append waits for it instead of cutting that row as torn.
TEST_F(ReadingsFiles, AnAppendWaitsForTheLockAnotherWriterHolds) {
    const fs::path file = folder / "log-2026-12-15.csv";
    DailyCsvFile daily(folder, "log", "h\n");
    ASSERT_EQ(daily.Append("2026-12-15", "mine\n"), 0);
    platform::AppendFile other;
    ASSERT_EQ(other.Open(file), 0);
    other.Lock();
    ASSERT_EQ(other.Append("theirs, "), 0);
    std::atomic<bool> appended{false};
    std::thread writer([&] {
        EXPECT_EQ(daily.Append("2026-12-15", "next\n"), 0);
        appended = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const bool appendedWhileHeld = appended;
    EXPECT_EQ(other.Append("whole\n"), 0);
    other.Unlock();
    writer.join();
    EXPECT_FALSE(appendedWhileHeld);
    EXPECT_EQ(Contents(file), std::string(kBom) + "h\nmine\ntheirs, whole\nnext\n");
}

// A writer keeps the lock until its line is in: a disk that takes its time (here a pipe
// nobody drains yet) must not let another writer in to cut that line as torn.
TEST_F(ReadingsFiles, AnAppendHoldsTheLockUntilItsLineIsWritten) {
    using namespace std::chrono_literals;
    const fs::path file = folder / "log-2026-12-15.csv";
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    const int pipe = ::open(file.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    const int probe = ::open(file.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(pipe, 0);
    ASSERT_GE(probe, 0);
    const std::string filler(4096, 'x');
    while (::write(pipe, filler.data(), filler.size()) > 0) {
    }
    std::atomic<bool> done{false};
    std::thread writer([&] {
        DailyCsvFile daily(folder, "log", "h\n");
        EXPECT_EQ(daily.Append("2026-12-15", "next\n"), 0);
        done = true;
    });
    const auto heldByTheWriter = [probe] {
        if (::flock(probe, LOCK_EX | LOCK_NB) != 0) return errno == EWOULDBLOCK;
        ::flock(probe, LOCK_UN);
        return false;
    };
    const auto giveUp = std::chrono::steady_clock::now() + 5s;
    while (!heldByTheWriter() && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(1ms);
    // The writer is stuck in its write now, or soon, and must still hold the lock.
    std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(heldByTheWriter()) << "the lock was let go before the line was written";
    char drained[4096];
    while (!done)
        if (::read(pipe, drained, sizeof drained) <= 0) std::this_thread::sleep_for(1ms);
    writer.join();
    ::close(probe);
    ::close(pipe);
}

TEST_F(ReadingsFiles, StartInAFolderThatTakesNoFileSaysWhichFile) {
    ReadingsLog log;
    EXPECT_EQ(log.Start(folder / "missing", "kalvio-sensor", "h\n", "2026-12-15", {}), ENOENT);
    EXPECT_EQ(log.FailedPath(), folder / "missing" / "kalvio-sensor-2026-12-15.csv");
    EXPECT_FALSE(log.Active());
    EXPECT_FALSE(log.Add("2026-12-15", {"row\n"}));
}

struct FailureCase : NamedCase {
    // Makes the lines of `day` fail; returns the errno expected.
    std::function<int(const fs::path& folder)> refuse;
    const char* day;
};

class FailedWrite : public ReadingsFolderTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedWrite, IsReportedOnceAndEndsTheLogging) {
    ReadingsLog log;
    std::mutex mutex;
    std::vector<std::pair<fs::path, int>> reports;
    ASSERT_EQ(log.Start(folder, "log", "h\n", "2026-12-15",
                        [&](const fs::path& file, int error) {
                            std::lock_guard lock(mutex);
                            reports.push_back({file, error});
                        }),
              0);
    ASSERT_TRUE(log.Add("2026-12-15", {"before\n"}));
    const int expected = GetParam().refuse(folder);
    // Lines keep coming as polls would; only the first failure speaks.
    const std::string day = GetParam().day;
    for (int i = 0; i < 20 && log.Add(day, {"after\n"}); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(log.Stop());
    EXPECT_FALSE(log.Active());
    EXPECT_FALSE(log.Add(day, {"later\n"}));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].second, expected);
    EXPECT_EQ(reports[0].first, folder / ("log-" + day + ".csv"));
}

INSTANTIATE_TEST_SUITE_P(Refusals, FailedWrite,
                         ::testing::Values(FailureCase{{"DiskFull"},
                                                       [](const fs::path& folder) {
                                                           // The next day's file lands on a device that is always full.
                                                           fs::create_symlink("/dev/full",
                                                                              folder / "log-2026-12-16.csv");
                                                           return ENOSPC;
                                                       },
                                                       "2026-12-16"},
                                           // The open file takes lines into nowhere unless its removal is noticed.
                                           FailureCase{{"FolderRemovedUnderTheOpenFile"},
                                                       [](const fs::path& folder) {
                                                           fs::remove_all(folder);
                                                           return ENOENT;
                                                       },
                                                       "2026-12-15"}),
                         kCaseName);

}  // namespace
}  // namespace kalvio::test
