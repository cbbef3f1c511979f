#include "platform/MessageSink.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <optional>
#include <vector>

#include "language/Language.h"
#include "platform/Trace.h"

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

// The notices on screen now. One failure, one box: a unit that goes silent fails the poll
// and a dialog's exchange at once, and a second box with the same text stacked on the
// first would take the key meant for it.
std::mutex noticesMutex;
std::vector<std::string>& Notices() {
    static std::vector<std::string> texts;
    return texts;
}

// A notice counted as on screen for its lifetime, unless it is there already.
class NoticeOnScreen {
public:
    explicit NoticeOnScreen(const std::string& text) : text_(text) {
        const std::lock_guard lock(noticesMutex);
        auto& texts = Notices();
        shownBefore_ = std::find(texts.begin(), texts.end(), text) != texts.end();
        if (!shownBefore_) texts.push_back(text);
    }
    ~NoticeOnScreen() {
        if (shownBefore_) return;
        const std::lock_guard lock(noticesMutex);
        auto& texts = Notices();
        texts.erase(std::find(texts.begin(), texts.end(), text_));
    }
    NoticeOnScreen(const NoticeOnScreen&) = delete;
    NoticeOnScreen& operator=(const NoticeOnScreen&) = delete;
    bool ShownBefore() const { return shownBefore_; }

private:
    const std::string& text_;
    bool shownBefore_ = false;
};

MessageAnswer Show(const std::string& russian, MessageButtons buttons, MessageKind kind) {
    const std::string text = language::Tr(russian);
    if (MessageSink* sink = installed.load()) {
        // A question is always asked: its answer is the asker's own.
        std::optional<NoticeOnScreen> notice;
        if (buttons == MessageButtons::Ok && notice.emplace(text).ShownBefore()) {
            Trace("message: on screen already: " + text);
            return MessageAnswer::Ok;
        }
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
