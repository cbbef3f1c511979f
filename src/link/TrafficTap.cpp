/*
 * Keeps recent link traffic in a ring for a monitor to collect. Frames and events both end in
 * Push, which numbers them by written_; Take uses those numbers to copy out what a reader has not
 * seen. One mutex guards the ring and its counters, while listening_ is also read without it as a
 * quick first check.
 */
#include "link/TrafficTap.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace kalvio::link {

namespace {

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

void TrafficTap::KeepFrame(TrafficFrame::Direction direction, TrafficFrame::Transport transport,
                           const std::uint8_t* bytes, std::size_t size) {
    Push(direction, transport, TrafficFrame::Event::Frame, bytes, size, 0);
}

void TrafficTap::KeepEvent(TrafficFrame::Event event, TrafficFrame::Transport transport, std::uint32_t dropped) {
    Push(TrafficFrame::Direction::Received, transport, event, nullptr, 0, dropped);
}

void TrafficTap::Push(TrafficFrame::Direction direction, TrafficFrame::Transport transport, TrafficFrame::Event event,
                      const std::uint8_t* bytes, std::size_t size, std::uint32_t dropped) {
    // Taken before the lock, so with several links the times may run slightly out of sequence
    // order.
    const std::int64_t timeMs = NowMs();
    const auto kept = static_cast<std::uint16_t>(std::min(size, TrafficFrame::kMaxBytes));
    std::lock_guard lock(mutex_);
    // The monitor may have stopped since the caller looked.
    if (!ring_) return;
    // Filled in place: the link copies its bytes once and nothing more.
    TrafficFrame& slot = ring_[written_ % kRingSize];
    // The slot may hold an older frame, so each field is set anew; bytes past `size` may be left
    // over from it.
    slot.sequence = written_++;
    slot.timeMs = timeMs;
    slot.direction = direction;
    slot.transport = transport;
    slot.event = event;
    slot.size = kept;
    slot.dropped = dropped;
    if (kept) std::memcpy(slot.bytes.data(), bytes, kept);
}

void TrafficTap::Listen() {
    std::lock_guard lock(mutex_);
    ring_ = std::make_unique<TrafficFrame[]>(kRingSize);
    // Sequence numbers restart at 0 with each new ring.
    written_ = cleared_ = 0;
    listening_ = true;
}

void TrafficTap::Stop() {
    std::lock_guard lock(mutex_);
    listening_ = false;
    ring_.reset();
    written_ = cleared_ = 0;
}

std::vector<TrafficFrame> TrafficTap::Take(std::uint64_t& next) const {
    std::lock_guard lock(mutex_);
    std::vector<TrafficFrame> out;
    if (!ring_) return out;
    // With 10005 frames written, slots 0 to 4 have been reused, so the oldest left is 5, or later
    // if Clear moved the mark.
    const std::uint64_t oldest = std::max(cleared_, written_ > kRingSize ? written_ - kRingSize : 0);
    const std::uint64_t first = std::max(next, oldest);
    // A reader's `next` from before a restart can exceed written_; the min keeps the unsigned
    // subtraction from wrapping. Such a call returns nothing and sets `next` back to written_.
    out.reserve(static_cast<std::size_t>(written_ - std::min(first, written_)));
    for (std::uint64_t s = first; s < written_; ++s) out.push_back(ring_[s % kRingSize]);
    next = written_;
    return out;
}

void TrafficTap::Clear() {
    std::lock_guard lock(mutex_);
    // Only the mark moves: the slots stay filled, and numbering goes on so readers keep their
    // place.
    cleared_ = written_;
}

TrafficTap& Traffic() {
    static TrafficTap tap;
    return tap;
}

}  // namespace kalvio::link
