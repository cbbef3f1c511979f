#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace kalvio::link {

// One event on a link as the traffic monitor shows it: a frame that went out or came
// in, a request that got no answer, or bytes of a late reply thrown away.
struct TrafficFrame {
    enum class Direction : std::uint8_t { Sent, Received };
    enum class Transport : std::uint8_t { Rtu, Tcp };
    enum class Event : std::uint8_t { Frame, NoAnswer, LateReplyDropped };
    static constexpr std::size_t kMaxBytes = 260;  // a Modbus TCP frame with its header

    std::uint64_t sequence = 0;
    std::int64_t timeMs = 0;  // wall clock, milliseconds since the epoch
    Direction direction = Direction::Sent;
    Transport transport = Transport::Rtu;
    Event event = Event::Frame;
    std::uint16_t size = 0;     // bytes kept; a longer frame is cut
    std::uint32_t dropped = 0;  // bytes of a late reply thrown away
    std::array<std::uint8_t, kMaxBytes> bytes{};
};

// Where the links hand their frames to the traffic monitor. While no monitor listens a
// link pays one relaxed load per frame and nothing is kept. While one listens, frames go
// into a ring of the last kRingSize: a link never waits for the window, and the oldest
// frames are overwritten when the window falls behind.
class TrafficTap {
public:
    static constexpr std::size_t kRingSize = 10000;

    bool Listening() const noexcept { return listening_.load(std::memory_order_relaxed); }

    // Link side: inline, so that a closed monitor costs the one load.
    void Record(TrafficFrame::Direction direction, TrafficFrame::Transport transport, const std::uint8_t* bytes,
                std::size_t size) {
        if (Listening()) KeepFrame(direction, transport, bytes, size);
    }
    void RecordEvent(TrafficFrame::Event event, TrafficFrame::Transport transport, std::uint32_t dropped = 0) {
        if (Listening()) KeepEvent(event, transport, dropped);
    }

    // Monitor side. Listen starts with an empty ring; Stop frees it.
    void Listen();
    void Stop();
    // Frames from sequence `next` on that the ring still holds, oldest first; `next`
    // moves past them.
    std::vector<TrafficFrame> Take(std::uint64_t& next) const;
    void Clear();

private:
    void KeepFrame(TrafficFrame::Direction direction, TrafficFrame::Transport transport, const std::uint8_t* bytes,
                   std::size_t size);
    void KeepEvent(TrafficFrame::Event event, TrafficFrame::Transport transport, std::uint32_t dropped);
    void Push(TrafficFrame::Direction direction, TrafficFrame::Transport transport, TrafficFrame::Event event,
              const std::uint8_t* bytes, std::size_t size, std::uint32_t dropped);

    std::atomic<bool> listening_{false};
    mutable std::mutex mutex_;
    std::unique_ptr<TrafficFrame[]> ring_;
    std::uint64_t written_ = 0;  // sequence of the next frame
    std::uint64_t cleared_ = 0;  // frames before it are gone
};

// The process's one tap: every link reports to it.
TrafficTap& Traffic();

}  // namespace kalvio::link
