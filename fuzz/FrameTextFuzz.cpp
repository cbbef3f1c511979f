// Whatever bytes arrive from the wire, the traffic monitor reads them as one field of a
// line each (the saved file is one tab-separated line per frame) and never outside the
// frame.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "TextChecks.h"
#include "monitor/FrameText.h"

using kalvio::fuzz::Check;
using kalvio::fuzz::IsField;
using kalvio::link::TrafficFrame;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 9) return 0;
    TrafficFrame frame;
    frame.direction = data[0] & 1 ? TrafficFrame::Direction::Received : TrafficFrame::Direction::Sent;
    frame.transport = data[0] & 2 ? TrafficFrame::Transport::Tcp : TrafficFrame::Transport::Rtu;
    frame.event = static_cast<TrafficFrame::Event>((data[0] >> 2) % 3);
    std::memcpy(&frame.timeMs, data + 1, sizeof frame.timeMs);
    data += 9;
    size -= 9;
    // As the tap keeps it: a longer frame is cut.
    frame.size = static_cast<std::uint16_t>(std::min(size, TrafficFrame::kMaxBytes));
    frame.dropped = static_cast<std::uint32_t>(size);
    std::copy(data, data + frame.size, frame.bytes.begin());

    const std::string hex = kalvio::monitor::HexText(frame);
    Check(hex.size() == (frame.size ? 3u * frame.size - 1 : 0u));
    for (const std::string& text : {hex, kalvio::monitor::TimeText(frame), kalvio::monitor::DirectionText(frame),
                                    kalvio::monitor::TransportText(frame), kalvio::monitor::Decoded(frame)})
        Check(IsField(text));
    return 0;
}
