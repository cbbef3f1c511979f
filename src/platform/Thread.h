#pragma once
#include <functional>
#include <thread>

namespace kalvio::platform {

// The one place the tool starts a thread: ui::Worker, the one worker type every
// background job runs on, holds one of these.
class Thread {
public:
    Thread() = default;
    ~Thread() { Join(); }
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Runs `body` on a new thread; one started before must have been joined.
    void Start(std::function<void()> body) { thread_ = std::thread(std::move(body)); }
    // Waits for the body to return; nothing when none was started.
    void Join() {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::thread thread_;
};

}  // namespace kalvio::platform
