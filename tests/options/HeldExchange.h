#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "platform/Sleeper.h"

namespace kalvio::test {

// Spends no time, except that the link's pause after the first request of the `nth`
// thread that exchanges (not the window thread) holds until Release: the request is on
// the line, its reply waits, and the worker stands still while the test acts as a user.
// A progress dialog's worker that runs first counts as a thread of its own.
class HeldExchange : public platform::Sleeper {
public:
    explicit HeldExchange(int nth = 1) : nth_(nth), previous_(platform::InstallSleeper(this)) {}
    ~HeldExchange() override {
        Release();
        platform::InstallSleeper(previous_);
    }

    void Sleep(std::chrono::milliseconds) override {
        static std::atomic<int> threads{0};
        thread_local const int serial = ++threads;
        std::unique_lock lock(mutex_);
        if (std::this_thread::get_id() == window_ || held_) return;
        if (!seen_.insert(serial).second || static_cast<int>(seen_.size()) != nth_) return;
        held_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return released_; });
    }
    // True once the worker stands in its pause (within a bound, against a hang).
    bool WaitUntilHeld() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return held_; });
    }
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    const int nth_;
    const std::thread::id window_ = std::this_thread::get_id();
    platform::Sleeper* previous_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::set<int> seen_;
    bool held_ = false, released_ = false;
};

}  // namespace kalvio::test
