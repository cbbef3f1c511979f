#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ui/Worker.h"
#include "csv/DailyCsvFile.h"

namespace kalvio::readings {

// Writes a console's readings to its daily files without ever making the poll wait
// for the disk: the poll queues its lines (a short lock, no I/O) and a writer on the
// one worker type appends them. A full queue drops the newest lines rather than
// stalling the poll. The first failed write ends the logging and is reported once.
//
//   ReadingsLog log;
//   if (int error = log.Start(folder, "kalvio-sensor", rows::SensorHeader(), onFailure)) ...;
//   log.Add(day, line);   // from the polling thread
//   log.Stop();           // from the window thread: writes what is queued, then ends
class ReadingsLog {
public:
    // Hours of polling even when the disk stalls for a while.
    static constexpr std::size_t kQueueLines = 4096;

    // Called once, on the writer's thread, with the file that could not be written and
    // the errno; logging has ended by then.
    using FailureHandler = std::function<void(const std::filesystem::path& file, int error)>;

    explicit ReadingsLog(std::chrono::milliseconds stopBound = ui::Worker::kDefaultBound);
    ~ReadingsLog();
    ReadingsLog(const ReadingsLog&) = delete;
    ReadingsLog& operator=(const ReadingsLog&) = delete;

    // From the window thread. Opens the file of `day` at once, so that a folder that
    // takes no file is said at once, then starts the writer. 0, else errno (nothing
    // started; FailedPath says which file).
    int Start(const std::filesystem::path& folder, const std::string& stem, const std::string& header,
              const std::string& day, FailureHandler onFailure);
    // From any thread; never waits for the disk. False when nothing is being logged or
    // the queue is full (the lines are dropped).
    bool Add(const std::string& day, std::vector<std::string> lines);
    // From the window thread: the writer writes what is queued and ends. False when it
    // is stuck past the bound (the user has been told).
    bool Stop();

    bool Active() const { return accepting_.load(); }
    std::filesystem::path FailedPath() const;
    std::size_t DroppedLines() const { return dropped_.load(); }

private:
    struct Line {
        std::string day;
        std::string text;
    };

    void Write(const std::atomic<bool>& run);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Line> queue_;
    bool stopping_ = false;
    std::unique_ptr<csv::DailyCsvFile> file_;  // the writer's alone while it runs
    std::filesystem::path failedPath_;
    FailureHandler onFailure_;
    std::atomic<bool> accepting_{false};
    std::atomic<std::size_t> dropped_{0};
    // Last: destroyed first, so the writer has ended before what it uses goes.
    ui::Worker writer_;
};

}  // namespace kalvio::readings
