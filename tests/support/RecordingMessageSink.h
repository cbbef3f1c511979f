/*
 * Takes the place of the installed message sink and logs each message instead of displaying it.
 * Show returns the answer chosen at construction, so code that asks a question goes on without a
 * user. One mutex guards the log, so threads can show messages while a test reads it.
 */
#pragma once
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/MessageSink.h"

namespace kalvio::test {

// Records every message shown, with its thread, and answers with a fixed choice;
// installed for its lifetime.
class RecordingMessageSink : public platform::MessageSink {
public:
    struct Shown {
        std::thread::id thread;
        std::string text;
        platform::MessageButtons buttons;
        platform::MessageKind kind;
    };

    explicit RecordingMessageSink(platform::MessageAnswer answer = platform::MessageAnswer::Ok)
        : answer_(answer), previous_(platform::InstallMessageSink(this)) {}
    // Puts back the sink found at construction, so nested sinks must be destroyed in reverse order
    // of creation.
    ~RecordingMessageSink() override { platform::InstallMessageSink(previous_); }

    platform::MessageAnswer Show(const std::string& text, platform::MessageButtons buttons,
                                 platform::MessageKind kind) override {
        std::lock_guard lock(mutex_);
        shown_.push_back({std::this_thread::get_id(), text, buttons, kind});
        return answer_;
    }

    // The texts shown on the calling thread, in order.
    std::vector<std::string> TextsOfThisThread() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (const auto& s : shown_)
            if (s.thread == std::this_thread::get_id()) out.push_back(s.text);
        return out;
    }

    std::vector<Shown> All() const {
        std::lock_guard lock(mutex_);
        // The copy is made under the lock, so the caller can walk through it while other threads
        // add messages.
        return shown_;
    }

private:
    platform::MessageAnswer answer_;
    platform::MessageSink* previous_;
    mutable std::mutex mutex_;
    std::vector<Shown> shown_;
};

}  // namespace kalvio::test
