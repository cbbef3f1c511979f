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
    TrafficFrame frame;
    frame.direction = direction;
    frame.transport = transport;
    frame.size = static_cast<std::uint16_t>(std::min(size, TrafficFrame::kMaxBytes));
    std::memcpy(frame.bytes.data(), bytes, frame.size);
    Push(frame);
}

void TrafficTap::KeepEvent(TrafficFrame::Event event, TrafficFrame::Transport transport, std::uint32_t dropped) {
    TrafficFrame frame;
    frame.direction = TrafficFrame::Direction::Received;
    frame.transport = transport;
    frame.event = event;
    frame.dropped = dropped;
    Push(frame);
}

void TrafficTap::Push(TrafficFrame& frame) {
    frame.timeMs = NowMs();
    std::lock_guard lock(mutex_);
    // The monitor may have stopped since the caller looked.
    if (!ring_) return;
    frame.sequence = written_;
    ring_[written_ % kRingSize] = frame;
    ++written_;
}

void TrafficTap::Listen() {
    std::lock_guard lock(mutex_);
    ring_ = std::make_unique<TrafficFrame[]>(kRingSize);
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
    const std::uint64_t oldest = std::max(cleared_, written_ > kRingSize ? written_ - kRingSize : 0);
    const std::uint64_t first = std::max(next, oldest);
    out.reserve(static_cast<std::size_t>(written_ - std::min(first, written_)));
    for (std::uint64_t s = first; s < written_; ++s) out.push_back(ring_[s % kRingSize]);
    next = written_;
    return out;
}

void TrafficTap::Clear() {
    std::lock_guard lock(mutex_);
    cleared_ = written_;
}

TrafficTap& Traffic() {
    static TrafficTap tap;
    return tap;
}

}  // namespace kalvio::link
