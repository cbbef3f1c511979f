#include "platform/MessageSink.h"

#include <atomic>
#include <cstdio>

namespace kalvio::platform {
namespace {
std::atomic<MessageSink*> installed{nullptr};
thread_local AnswerWaitObserver* answerWaits = nullptr;

// Brackets the wait for an answer, whichever way the sink returns.
class AnswerWait {
public:
    AnswerWait() : observer_(answerWaits) {
        if (observer_) observer_->AnswerWaitStarted();
    }
    ~AnswerWait() {
        if (observer_) observer_->AnswerWaitEnded();
    }
    AnswerWait(const AnswerWait&) = delete;
    AnswerWait& operator=(const AnswerWait&) = delete;

private:
    AnswerWaitObserver* observer_;
};
}  // namespace

MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons) {
    if (MessageSink* sink = installed.load()) {
        const AnswerWait wait;
        return sink->Show(text, buttons);
    }
    std::fprintf(stderr, "kalvio: %s\n", text.c_str());
    return MessageAnswer::Ok;
}

MessageSink* InstallMessageSink(MessageSink* sink) { return installed.exchange(sink); }

AnswerWaitObserver* ObserveAnswerWaits(AnswerWaitObserver* observer) {
    AnswerWaitObserver* previous = answerWaits;
    answerWaits = observer;
    return previous;
}

}  // namespace kalvio::platform
