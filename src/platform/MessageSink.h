#pragma once
#include <string>

namespace kalvio::platform {

enum class MessageButtons { Ok, OkCancel };
enum class MessageAnswer { Ok, Cancel };
// The sign a box carries: a failure or refusal, a change that was confirmed, a question
// (the boxes with OK and Cancel).
enum class MessageKind { Warning, Information, Question };

// Where failures are shown. The window layer installs one that opens a modal message
// box on the calling thread; tests install one that records the texts.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual MessageAnswer Show(const std::string& text, MessageButtons buttons, MessageKind kind) = 0;
};

// Told when a message box asked on its thread opens and when it is answered: the time
// between is the user's, not the asking thread's own.
class AnswerWaitObserver {
public:
    virtual ~AnswerWaitObserver() = default;
    virtual void AnswerWaitStarted() = 0;
    virtual void AnswerWaitEnded() = 0;
};

// A failure with OK, or a question with OK and Cancel, through the installed sink. A
// notice (OK alone) whose text is on screen already, asked by another thread, is not
// stacked on it: it answers OK at once.
MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons = MessageButtons::Ok);
// What the unit or the disk confirmed ("Данные записаны"): never under the warning sign.
void ShowInformation(const std::string& text);

// Installs a process-wide sink; nullptr restores the default (stderr, answers OK).
MessageSink* InstallMessageSink(MessageSink* sink);

// Installs the calling thread's observer of its own message boxes; returns the previous.
AnswerWaitObserver* ObserveAnswerWaits(AnswerWaitObserver* observer);

}  // namespace kalvio::platform
