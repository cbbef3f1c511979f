#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

#include "platform/MessageSink.h"
#include "platform/Thread.h"

namespace kalvio::ui {

// The one way a window runs work off its thread: polling, reopen waits, progress jobs,
// readers, output tests. It owns at most one thread at a time. Start, Stop, Await and
// the destructor belong to the window thread; the flag calls work from any thread.
//
//   ui::Worker poller;                        // a member of the window
//   poller.Start([this](const std::atomic<bool>& run) {
//       while (run) { ...one exchange, hand the result to the window, pause... }
//   });
//   if (!poller.Stop()) return;               // stuck: the user has been told; try later
//
// A job the window waits for (the body ignores the flag):
//   job.Start([link](const std::atomic<bool>&) { Apply(*link); });
//   job.Await();
//
// Waiting always serves the window (the worker's message boxes and control updates go
// on, the user's input is taken at once and the running dialogs' commands are refused:
// InputHold); a wait that outlasts the bound shows kStuckMessage once, returns false and leaves
// the window alive; the thread stays owned, and the next Stop, Await or Start waits
// for it again. The bound counts the worker's own time only: while one of its message
// boxes waits for the user, the worker is not stuck.
class Worker {
public:
    using Body = std::function<void(const std::atomic<bool>& runFlag)>;

    // One exchange with all its retries and a pause fit well inside it.
    static constexpr std::chrono::milliseconds kDefaultBound{std::chrono::seconds(30)};
    static constexpr const char* kStuckMessage =
        "Фоновая операция не завершилась вовремя. Окно остаётся открытым; повторите команду позже.";

    explicit Worker(std::chrono::milliseconds bound = kDefaultBound) : bound_(bound) {}
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    // Clears the flag and waits without a bound, still serving the window, so a message
    // box the body asks for on its way out is shown and the body can end: the body may
    // use its owner, which is going away. Owners stop their workers before that.
    ~Worker();

    // Sets the run flag, then runs `body` on a new thread. A previous worker still
    // running is stopped first (Stop). Starts nothing and returns false while a Stop or
    // Await of this worker is waiting (a handler served inside that wait) or when the
    // previous worker is stuck.
    bool Start(Body body);
    // Asks the body to end; never waits.
    void ClearRunFlag() { runFlag_.store(false); }
    // Set by Start, cleared by ClearRunFlag, by Stop and when the body returns.
    bool RunFlag() const { return runFlag_.load(); }
    // A thread has been started and its body has not returned yet.
    bool Active() const { return !finished_.load(); }
    // A Stop or Await is waiting for the body right now.
    bool Waiting() const { return waits_ > 0; }

    // Clears the flag, then Await. True once the body has returned (or none ran).
    bool Stop();
    // Waits, serving the window, until the body returns; true then. Past the bound the
    // user is told and the result is false: the worker is stuck.
    bool Await();

private:
    // The time the body has spent waiting for answers to its message boxes.
    class AnswerTime : public platform::AnswerWaitObserver {
    public:
        void AnswerWaitStarted() override;
        void AnswerWaitEnded() override;
        // All of it up to `now`, an open box included.
        std::chrono::steady_clock::duration Until(std::chrono::steady_clock::time_point now) const;

    private:
        mutable std::mutex mutex_;
        std::chrono::steady_clock::duration answered_{};
        std::chrono::steady_clock::time_point openSince_{};
        bool open_ = false;
    };

    void Join();

    const std::chrono::milliseconds bound_;
    AnswerTime answerTime_;
    platform::Thread thread_;
    int waits_ = 0;
    std::atomic<bool> runFlag_{false};
    std::atomic<bool> finished_{true};
};

// Runs `job` on `worker` and returns once it is done, the window served meanwhile: a
// dialog's exchanges queue behind the console's poll on a slow line while the window
// keeps painting and showing the link's messages. False when the worker could not start
// or is stuck past its bound (the user has been told); `job` then has not finished and
// its outcome is unknown.
inline bool RunOffWindow(Worker& worker, const std::function<void()>& job) {
    return worker.Start([job](const std::atomic<bool>&) { job(); }) && worker.Await();
}

}  // namespace kalvio::ui
