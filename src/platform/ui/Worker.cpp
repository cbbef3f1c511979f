/*
 * Runs one body at a time on a thread. Stopping clears the run flag the body is handed, then waits
 * through the backend, which goes on serving the window.
 */
#include "platform/ui/Worker.h"

#include "platform/MessageSink.h"
#include "platform/Trace.h"
#include "platform/ui/Backend.h"

namespace kalvio::ui {

Worker::~Worker() {
    // Joins without a bound, because the thread still uses this object's flags.
    ClearRunFlag();
    Join();
}

bool Worker::Start(Body body) {
    // Input served during a wait can lead back here, so a start from inside a stop is refused.
    if (Waiting()) {
        platform::Trace("worker: not started while a stop is waiting");
        return false;
    }
    if (!Stop()) return false;
    Join();
    runFlag_.store(true);
    finished_.store(false);
    thread_ = std::thread([this, body = std::move(body)] {
        body(runFlag_);
        runFlag_.store(false);
        // Set last, so a wait that sees it has only the thread's return left to join.
        finished_.store(true);
    });
    return true;
}

bool Worker::Stop() {
    ClearRunFlag();
    return Await();
}

bool Worker::Await() {
    if (!Active()) {
        Join();
        return true;
    }
    // Counted, since a wait can be nested in another.
    ++waits_;
    const bool ended = CurrentBackend().WaitServing([this] { return finished_.load(); }, bound_);
    --waits_;
    if (!ended) {
        platform::Trace("worker: still running after its bound");
        platform::ShowMessage(kStuckMessage);
        return false;
    }
    // A Stop served inside this wait may have joined it already.
    Join();
    return true;
}

void Worker::Join() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace kalvio::ui
