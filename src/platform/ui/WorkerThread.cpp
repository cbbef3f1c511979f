/*
 * Runs a body on a thread and raises an atomic flag at its end, so the window thread can wait with
 * a bound and join only when that is brief. After a timeout the thread stays joinable and the wait
 * can be repeated.
 */
#include "platform/ui/WorkerThread.h"

#include "platform/ui/Backend.h"

namespace kalvio::ui {

WorkerThread::~WorkerThread() {
    if (thread_.joinable()) thread_.join();
}

void WorkerThread::Start(std::function<void()> body) {
    if (thread_.joinable()) thread_.join();
    finished_.store(false);
    thread_ = std::thread([this, body = std::move(body)] {
        body();
        finished_.store(true);
    });
}

bool WorkerThread::WaitServing(std::chrono::milliseconds bound) {
    if (!thread_.joinable()) return true;
    if (!CurrentBackend().WaitServing([this] { return finished_.load(); }, bound)) return false;
    thread_.join();
    return true;
}

}  // namespace kalvio::ui
