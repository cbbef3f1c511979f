/*
 * Carries lines from the polling thread to a file through a queue guarded by mutex_. Add puts
 * lines in, and Write, on the worker's thread, takes the whole queue out and appends it with the
 * lock released. accepting_ says whether logging is on; stopping_ tells the writer to end once the
 * queue is empty. Start creates the file, and the writer then owns it until it closes it.
 */
#include "readings/ReadingsLog.h"

#include <cerrno>

namespace kalvio::readings {

using namespace std::chrono_literals;

ReadingsLog::ReadingsLog(std::chrono::milliseconds stopBound) : writer_(stopBound) {}

ReadingsLog::~ReadingsLog() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
}

int ReadingsLog::Start(const std::filesystem::path& folder, const std::string& stem, const std::string& header,
                       const std::string& day, FailureHandler onFailure) {
    // The previous writer must have ended before file_ and the queue are replaced, since it uses
    // file_ without the lock.
    if (!Stop()) return EBUSY;
    auto file = std::make_unique<csv::DailyCsvFile>(folder, stem, header);
    const int error = file->Open(day);
    {
        std::lock_guard lock(mutex_);
        failedPath_ = error ? file->CurrentPath() : std::filesystem::path();
        if (error) return error;
        file_ = std::move(file);
        // An Add that passed its first check just as a failed write ended the logging may have
        // left lines here.
        queue_.clear();
        stopping_ = false;
        onFailure_ = std::move(onFailure);
    }
    dropped_ = 0;
    accepting_ = true;
    if (writer_.Start([this](const std::atomic<bool>& run) { Write(run); })) return 0;
    accepting_ = false;
    return EBUSY;
}

bool ReadingsLog::Add(const std::string& day, std::vector<std::string> lines) {
    if (!accepting_) return false;
    {
        std::lock_guard lock(mutex_);
        // Checked again under the lock, because Stop may have come since the first check. Once
        // stopping_ is set no line gets in, so an empty queue is final for the writer.
        if (stopping_) return false;
        // A poll's lines are taken or dropped together: with 4090 queued, seven more would make
        // 4097, so none of the seven goes in.
        if (queue_.size() + lines.size() > kQueueLines) {
            dropped_ += lines.size();
            return false;
        }
        for (std::string& text : lines) queue_.push_back({day, std::move(text)});
    }
    wake_.notify_one();
    return true;
}

bool ReadingsLog::Stop() {
    accepting_ = false;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    return writer_.Stop();
}

std::filesystem::path ReadingsLog::FailedPath() const {
    std::lock_guard lock(mutex_);
    return failedPath_;
}

void ReadingsLog::Write(const std::atomic<bool>& run) {
    std::deque<Line> batch;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // Stop clears the run flag and then waits: the time-out sees a flag cleared
            // by the worker's own Stop, which does not notify.
            wake_.wait_for(lock, 200ms, [&] { return !queue_.empty() || stopping_; });
            if (queue_.empty()) {
                if (stopping_ || !run) break;
                continue;
            }
            // The swap leaves queue_ empty and keeps the lock short, so Add does not wait while
            // the batch is written.
            batch.swap(queue_);
        }
        for (const Line& line : batch) {
            const int error = file_->Append(line.day, line.text);
            if (error == 0) continue;
            accepting_ = false;
            FailureHandler report;
            const std::filesystem::path failed = file_->CurrentPath();
            {
                std::lock_guard lock(mutex_);
                queue_.clear();
                failedPath_ = failed;
                // Copied so that it can be called after the lock is released: a handler that asks
                // for FailedPath would otherwise deadlock on mutex_.
                report = onFailure_;
            }
            file_.reset();
            if (report) report(failed, error);
            return;
        }
        batch.clear();
    }
    file_.reset();
}

}  // namespace kalvio::readings
