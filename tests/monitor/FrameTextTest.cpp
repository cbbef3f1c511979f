// How the traffic monitor reads each kind of frame and event.
#include <gtest/gtest.h>

#include <cstring>

#include "ModbusReplies.h"
#include "NamedCase.h"
#include "monitor/FrameText.h"

namespace kalvio::test {
namespace {

using link::TrafficFrame;
using Direction = TrafficFrame::Direction;
using Transport = TrafficFrame::Transport;
using Event = TrafficFrame::Event;

TrafficFrame Made(Direction direction, Transport transport, const Bytes& bytes) {
    TrafficFrame frame;
    frame.direction = direction;
    frame.transport = transport;
    frame.size = static_cast<std::uint16_t>(bytes.size());
    std::memcpy(frame.bytes.data(), bytes.data(), bytes.size());
    return frame;
}

TrafficFrame EventOf(Event event, std::uint32_t dropped = 0) {
    TrafficFrame frame;
    frame.direction = Direction::Received;
    frame.event = event;
    frame.dropped = dropped;
    return frame;
}

struct DecodeCase : NamedCase {
    TrafficFrame frame;
    const char* decoded;
};

class FrameDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(FrameDecoding, SaysWhatTheFrameCarries) { EXPECT_EQ(monitor::Decoded(GetParam().frame), GetParam().decoded); }

const Bytes kTcpReadRequest{0, 0, 0, 0, 0, 6, 1, 3, 0, 100, 0, 10};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, FrameDecoding, ::testing::Values(
    DecodeCase{{"RtuReadRequest"}, Made(Direction::Sent, Transport::Rtu, WithCrc({1, 3, 0, 0, 0, 10})), "unit 1, function 3, first 0, count 10"},
    DecodeCase{{"RtuReadReply"}, Made(Direction::Received, Transport::Rtu, RtuReadReply(1, {7, 300})), "unit 1, function 3, values 7 300"},
    DecodeCase{{"RtuWriteRequest"}, Made(Direction::Sent, Transport::Rtu, WithCrc({25, 16, 0, 22, 0, 2, 4, 0, 1, 0, 3})),
               "unit 25, function 16, first 22, count 2, values 1 3"},
    DecodeCase{{"RtuWriteEcho"}, Made(Direction::Received, Transport::Rtu, WithCrc({1, 16, 0, 22, 0, 2})), "unit 1, function 16, first 22, count 2"},
    DecodeCase{{"RtuException"}, Made(Direction::Received, Transport::Rtu, RtuException(1, 3, 2)), "unit 1, function 3, exception code 2"},
    DecodeCase{{"RtuBadCrc"}, Made(Direction::Received, Transport::Rtu, WithBadCrc({1, 3, 2, 0, 7})), "unit 1, CRC error"},
    DecodeCase{{"RtuShort"}, Made(Direction::Received, Transport::Rtu, {1, 3}), "short frame"},
    // A reply whose byte count promises more than came: only the values present.
    DecodeCase{{"RtuReplyCutShort"}, Made(Direction::Received, Transport::Rtu, WithCrc({1, 3, 8, 0, 5})), "unit 1, function 3, values 5"},
    DecodeCase{{"OtherFunction"}, Made(Direction::Sent, Transport::Rtu, WithCrc({1, 6, 0, 1, 0, 1})), "unit 1, function 6"},
    DecodeCase{{"TcpReadRequest"}, Made(Direction::Sent, Transport::Tcp, kTcpReadRequest), "unit 1, function 3, first 100, count 10"},
    DecodeCase{{"TcpReadReply"}, Made(Direction::Received, Transport::Tcp, TcpReadReply(1, {5})), "unit 1, function 3, values 5"},
    DecodeCase{{"TcpException"}, Made(Direction::Received, Transport::Tcp, TcpReply({1, 0x90, 4})), "unit 1, function 16, exception code 4"},
    DecodeCase{{"TcpHeaderOnly"}, Made(Direction::Received, Transport::Tcp, {0, 0, 0, 0, 0, 2, 1}), "short frame"},
    DecodeCase{{"NoAnswer"}, EventOf(Event::NoAnswer), "no answer"},
    DecodeCase{{"LateReply"}, EventOf(Event::LateReplyDropped, 7), "late reply dropped, 7 bytes"},
    DecodeCase{{"LateReplyReconnected"}, EventOf(Event::LateReplyDropped), "late reply dropped"}),
    kCaseName);
// clang-format on

TEST(FrameText, ColumnsOfAFrame) {
    TrafficFrame frame = Made(Direction::Sent, Transport::Tcp, {0x01, 0xAB, 0x00});
    EXPECT_EQ(monitor::HexText(frame), "01 AB 00");
    EXPECT_EQ(monitor::DirectionText(frame), "TX");
    EXPECT_EQ(monitor::TransportText(frame), "TCP");
    frame.timeMs = 1234567;
    EXPECT_EQ(monitor::TimeText(frame).substr(5), ":34.567") << "minutes depend on the zone, not the seconds";
    EXPECT_EQ(monitor::HexText(EventOf(Event::NoAnswer)), "");
}

}  // namespace
}  // namespace kalvio::test
