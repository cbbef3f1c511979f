/*
 * Passes poll snapshots to a single watcher under one mutex, which Subscribe, Publish and
 * Unsubscribe all take. A Watch holds a plain pointer to the feed, so the feed must outlive it,
 * and a watcher that ended its own Watch from inside the call would lock the mutex twice.
 */
#include "model/SnapshotFeed.h"

#include <utility>

namespace kalvio::model {

SnapshotFeed::Watch::Watch(Watch&& other) noexcept : feed_(std::exchange(other.feed_, nullptr)), id_(other.id_) {}

SnapshotFeed::Watch& SnapshotFeed::Watch::operator=(Watch&& other) noexcept {
    if (this != &other) {
        End();
        feed_ = std::exchange(other.feed_, nullptr);
        id_ = other.id_;
    }
    return *this;
}

void SnapshotFeed::Watch::End() {
    if (feed_) std::exchange(feed_, nullptr)->Unsubscribe(id_);
}

SnapshotFeed::Watch SnapshotFeed::Subscribe(Watcher watcher) {
    const std::lock_guard lock(mutex_);
    watcher_ = std::move(watcher);
    return Watch(this, ++id_);
}

void SnapshotFeed::Publish(const PollSnapshot& snapshot) {
    // Held through the call, so a watch that ends waits for it and is never called after.
    const std::lock_guard lock(mutex_);
    if (watcher_) watcher_(snapshot);
}

void SnapshotFeed::Unsubscribe(std::uint64_t id) {
    const std::lock_guard lock(mutex_);
    // A replaced watch carries an older id, so ending it leaves the current watcher in place.
    if (id == id_) watcher_ = nullptr;
}

}  // namespace kalvio::model
