/*
 * Runs one body at a time on its own thread and waits for it while the window stays served. The
 * window asks for the end through runFlag_; the body's thread answers by setting finished_ last,
 * and the waits poll that. AnswerTime totals the time message boxes stand open, which Await takes
 * off before it compares with the bound.
 */
#include "ui/Worker.h"

#include "platform/Trace.h"
#include "ui/Backend.h"
#include "ui/InputHold.h"

namespace kalvio::ui {

using Clock = std::chrono::steady_clock;

void Worker::AnswerTime::AnswerWaitStarted() {
    std::lock_guard lock(mutex_);
    open_ = true;
    openSince_ = Clock::now();
}

void Worker::AnswerTime::AnswerWaitEnded() {
    std::lock_guard lock(mutex_);
    if (open_) answered_ += Clock::now() - openSince_;
    open_ = false;
}

Clock::duration Worker::AnswerTime::Until(Clock::time_point now) const {
    std::lock_guard lock(mutex_);
    return answered_ + (open_ && now > openSince_ ? now - openSince_ : Clock::duration{});
}

Worker::~Worker() {
    ClearRunFlag();
    if (Active()) {
        const InputHold hold;
        CurrentBackend().WaitServing([this] { return finished_.load(); }, kNoBound);
    }
    Join();
}

bool Worker::Start(Body body) {
    if (Waiting()) {
        platform::Trace("worker: not started while a stop is waiting");
        return false;
    }
    if (!Stop()) return false;
    Join();
    // Both flags are set before the thread exists, so the body finds its run flag up and its
    // finish cannot be overwritten.
    runFlag_.store(true);
    finished_.store(false);
    thread_.Start([this, body = std::move(body)] {
        platform::ObserveAnswerWaits(&answerTime_);
        body(runFlag_);
        platform::ObserveAnswerWaits(nullptr);
        runFlag_.store(false);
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
    ++waits_;
    const Clock::time_point start = Clock::now();
    // The total runs over the worker's whole life, so only its growth counts here: 40 s waited
    // with 15 s of open boxes is 25 s against a 30 s bound.
    const Clock::duration answeredBefore = answerTime_.Until(start);
    const auto overBound = [&] {
        const Clock::time_point now = Clock::now();
        return (now - start) - (answerTime_.Until(now) - answeredBefore) >= bound_;
    };
    {
        const InputHold hold;
        CurrentBackend().WaitServing([&] { return finished_.load() || overBound(); }, kNoBound);
    }
    const bool ended = finished_.load();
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

void Worker::Join() { thread_.Join(); }

}  // namespace kalvio::ui
