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

MessageAnswer Show(const std::string& text, MessageButtons buttons, MessageKind kind) {
    if (MessageSink* sink = installed.load()) {
        const AnswerWait wait;
        return sink->Show(text, buttons, kind);
    }
    std::fprintf(stderr, "kalvio: %s\n", text.c_str());
    return MessageAnswer::Ok;
}
}  // namespace

MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons) {
    return Show(text, buttons, buttons == MessageButtons::OkCancel ? MessageKind::Question : MessageKind::Warning);
}

void ShowInformation(const std::string& text) { Show(text, MessageButtons::Ok, MessageKind::Information); }

MessageSink* InstallMessageSink(MessageSink* sink) { return installed.exchange(sink); }

AnswerWaitObserver* ObserveAnswerWaits(AnswerWaitObserver* observer) {
    AnswerWaitObserver* previous = answerWaits;
    answerWaits = observer;
    return previous;
}

}  // namespace kalvio::platform
