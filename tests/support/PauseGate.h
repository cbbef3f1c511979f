/*
 * Stands in for the sleeper so that a test and a worker can take turns. The worker's Sleep counts
 * a 500 ms pause and blocks; the test learns of it through WaitUntilPaused, acts, then calls
 * ReleaseOne or Open. One mutex and one condition variable serve both sides.
 */
#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/Sleeper.h"

namespace kalvio::test {

// Spends no time, except that the worker's 500 ms pause holds until the test lets go:
// the test can act while the worker sits in its pause.
class PauseGate : public platform::Sleeper {
public:
    PauseGate() : previous_(platform::InstallSleeper(this)) {}
    ~PauseGate() override {
        // Lets held threads go first; nothing could wake them once the gate is gone.
        Open();
        platform::InstallSleeper(previous_);
    }
    void Sleep(std::chrono::milliseconds d) override {
        std::unique_lock lock(mutex_);
        waits_.push_back(d.count());
        if (d != std::chrono::milliseconds(500)) return;
        ++paused_;
        changed_.notify_all();
        // Releases are counted, so one given before the pause begins still lets it through.
        changed_.wait(lock, [&] { return open_ || released_ > 0; });
        if (!open_) --released_;
    }
    bool WaitUntilPaused(int times) {
        std::unique_lock lock(mutex_);
        // Compares with the pauses begun since construction, including those already released.
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return paused_ >= times; });
    }
    void ReleaseOne() {
        std::lock_guard lock(mutex_);
        ++released_;
        changed_.notify_all();
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    std::vector<long> Waits() {
        std::lock_guard lock(mutex_);
        return waits_;
    }

private:
    platform::Sleeper* previous_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int paused_ = 0, released_ = 0;
    bool open_ = false;
    std::vector<long> waits_;
};

}  // namespace kalvio::test
