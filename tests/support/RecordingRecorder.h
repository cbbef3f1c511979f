#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "journal/Recorder.h"

namespace kalvio::test {

// A recorder that keeps what procedures told it; they tell it from their workers.
class RecordingRecorder : public journal::Recorder {
public:
    struct Recorded {
        journal::Change change;
        journal::Outcome outcome;
        std::string why;
    };

    void Record(const journal::Change& change, journal::Outcome outcome, const std::string& why) override {
        {
            std::lock_guard lock(mutex_);
            recorded_.push_back({change, outcome, why});
        }
        if (onRecord) onRecord();
    }
    std::vector<Recorded> Entries() const {
        std::lock_guard lock(mutex_);
        return recorded_;
    }

    // Called after each entry, on the recording thread: a test sees what was shown by then.
    std::function<void()> onRecord;

    // Passes on to a test's recorder: what a console's recorder factory hands back.
    class Forwarder : public journal::Recorder {
    public:
        explicit Forwarder(RecordingRecorder& to) : to_(to) {}
        void Record(const journal::Change& change, journal::Outcome outcome, const std::string& why) override {
            to_.Record(change, outcome, why);
        }

    private:
        RecordingRecorder& to_;
    };

private:
    mutable std::mutex mutex_;
    std::vector<Recorded> recorded_;
};

// Fails unless `recorded` is `change`, ended as `outcome`, for `why`.
inline void ExpectRecorded(const RecordingRecorder::Recorded& recorded, const journal::Change& change,
                           journal::Outcome outcome, const std::string& why = {}) {
    EXPECT_EQ(recorded.change.procedure, change.procedure);
    EXPECT_EQ(recorded.change.before, change.before);
    EXPECT_EQ(recorded.change.after, change.after);
    EXPECT_EQ(recorded.outcome, outcome);
    EXPECT_EQ(recorded.why, why);
}

// Fails unless `recorder` holds one entry alone: `change`, ended as `outcome`, for `why`.
inline void ExpectRecordedOnce(const RecordingRecorder& recorder, const journal::Change& change,
                               journal::Outcome outcome, const std::string& why = {}) {
    const auto entries = recorder.Entries();
    ASSERT_EQ(entries.size(), 1u);
    ExpectRecorded(entries[0], change, outcome, why);
}

}  // namespace kalvio::test
