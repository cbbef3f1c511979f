#pragma once
#include <chrono>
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
    };

    RecordingSleeper() : previous_(platform::InstallSleeper(this)) {}
    ~RecordingSleeper() override { platform::InstallSleeper(previous_); }

    void Sleep(std::chrono::milliseconds duration) override {
        std::lock_guard lock(mutex_);
        waits_.push_back({std::this_thread::get_id(), duration});
    }

    // The waits of the calling thread, in milliseconds.
    std::vector<long> WaitsOfThisThread() const {
        std::lock_guard lock(mutex_);
        std::vector<long> out;
        for (const auto& w : waits_)
            if (w.thread == std::this_thread::get_id()) out.push_back(static_cast<long>(w.duration.count()));
        return out;
    }

private:
    platform::Sleeper* previous_;
    mutable std::mutex mutex_;
    std::vector<Wait> waits_;
};

}  // namespace kalvio::test
