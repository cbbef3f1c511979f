#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace kalvio::ui {

// A worker a window starts and stops: stopping waits for it while the window thread
// still serves the worker's message boxes and control updates, with an upper bound.
class WorkerThread {
public:
    WorkerThread() = default;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    // Joins: a worker still inside the window's objects must not outlive them.
    ~WorkerThread();

    // Starts `body`; a previous worker that has not ended is waited for first.
    void Start(std::function<void()> body);
    bool Running() const { return thread_.joinable() && !finished_.load(); }
    // From the window thread, after asking the worker to stop. True once it has ended
    // (or never ran); false when it still runs after `bound`: the worker is stuck.
    bool WaitServing(std::chrono::milliseconds bound);

private:
    std::thread thread_;
    std::atomic<bool> finished_{true};
};

}  // namespace kalvio::ui
