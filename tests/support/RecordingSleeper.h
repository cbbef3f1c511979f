#pragma once
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Sleeper.h"

namespace kalvio::test {

// Records every wait asked for, per thread, without spending it; installed for its lifetime.
class RecordingSleeper : public platform::Sleeper {
public:
    struct Wait {
        std::thread::id thread;
        std::chrono::milliseconds duration;
        int threadSerial;  // unlike an id, never reused by a later thread
    };

    RecordingSleeper() : previous_(platform::InstallSleeper(this)) {}
    ~RecordingSleeper() override { platform::InstallSleeper(previous_); }

    void Sleep(std::chrono::milliseconds duration) override {
        std::lock_guard lock(mutex_);
        static std::atomic<int> threads{0};
        thread_local const int serial = ++threads;
        waits_.push_back({std::this_thread::get_id(), duration, serial});
    }

    // The waits of the calling thread, in milliseconds.
    std::vector<long> WaitsOfThisThread() const {
        std::lock_guard lock(mutex_);
        std::vector<long> out;
        for (const auto& w : waits_)
            if (w.thread == std::this_thread::get_id()) out.push_back(static_cast<long>(w.duration.count()));
        return out;
    }

    // The waits of each thread that waited, in milliseconds, in no particular order of threads.
    std::vector<std::vector<long>> WaitsByThread() const {
        std::lock_guard lock(mutex_);
        std::map<int, std::vector<long>> byThread;
        for (const auto& w : waits_) byThread[w.threadSerial].push_back(static_cast<long>(w.duration.count()));
        std::vector<std::vector<long>> out;
        for (auto& [thread, waits] : byThread) out.push_back(std::move(waits));
        return out;
    }

private:
    platform::Sleeper* previous_;
    mutable std::mutex mutex_;
    std::vector<Wait> waits_;
};

}  // namespace kalvio::test
