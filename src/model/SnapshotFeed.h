#pragma once
#include <cstdint>
#include <functional>
#include <mutex>

#include "model/PollSnapshot.h"

namespace kalvio::model {

// Where a console's polling hands each snapshot to a dialog that watches the unit
// without traffic of its own. A watcher is called on the polling thread: it must only
// keep what it gets and return.
class SnapshotFeed {
public:
    using Watcher = std::function<void(const PollSnapshot&)>;

    // Ends the watching it stands for when it goes.
    class Watch {
    public:
        Watch() = default;
        Watch(SnapshotFeed* feed, std::uint64_t id) : feed_(feed), id_(id) {}
        Watch(Watch&& other) noexcept;
        Watch& operator=(Watch&& other) noexcept;
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;
        ~Watch() { End(); }
        // After it returns the watcher is never called again.
        void End();

    private:
        SnapshotFeed* feed_ = nullptr;
        std::uint64_t id_ = 0;
    };

    // One watcher at a time (the dialog in front): a new one replaces the last.
    [[nodiscard]] Watch Subscribe(Watcher watcher);
    void Publish(const PollSnapshot& snapshot);

private:
    void Unsubscribe(std::uint64_t id);

    std::mutex mutex_;
    Watcher watcher_;
    std::uint64_t id_ = 0;  // of the current watcher
};

}  // namespace kalvio::model
