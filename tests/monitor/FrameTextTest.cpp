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

// The event is left at its default, which makes this an ordinary frame. The bytes must fit
// frame.bytes, as nothing here cuts them.
TrafficFrame Made(Direction direction, Transport transport, const Bytes& bytes) {
    TrafficFrame frame;
    frame.direction = direction;
    frame.transport = transport;
    frame.size = static_cast<std::uint16_t>(bytes.size());
    std::memcpy(frame.bytes.data(), bytes.data(), bytes.size());
    return frame;
}

// An event carries no bytes, just its kind and the count of bytes thrown away. A count of 0 leaves
// the number out of the text: 7 ends the sentence with "7 байт", 0 gives the bare sentence.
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

// Direction decides how the same function reads: function 3 sent gives a register and a quantity,
// received it gives values. An exception has 0x80 added to the function, so 0x90 is shown as 16
// with the code after it. With a wrong CRC nothing past the address is decoded.
TEST_P(FrameDecoding, SaysWhatTheFrameCarries) { EXPECT_EQ(monitor::Decoded(GetParam().frame), GetParam().decoded); }

// The first six bytes are the Modbus TCP header up to its length, 6, which counts what follows:
// unit 1, function 3, register 100, quantity 10. There is no CRC on this transport.
const Bytes kTcpReadRequest{0, 0, 0, 0, 0, 6, 1, 3, 0, 100, 0, 10};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, FrameDecoding, ::testing::Values(
    DecodeCase{{"RtuReadRequest"}, Made(Direction::Sent, Transport::Rtu, WithCrc({1, 3, 0, 0, 0, 10})), "адрес 1, функция 3, регистр 0, количество 10"},
    DecodeCase{{"RtuReadReply"}, Made(Direction::Received, Transport::Rtu, RtuReadReply(1, {7, 300})), "адрес 1, функция 3, значения 7 300"},
    DecodeCase{{"RtuWriteRequest"}, Made(Direction::Sent, Transport::Rtu, WithCrc({25, 16, 0, 22, 0, 2, 4, 0, 1, 0, 3})),
               "адрес 25, функция 16, регистр 22, количество 2, значения 1 3"},
    DecodeCase{{"RtuWriteEcho"}, Made(Direction::Received, Transport::Rtu, WithCrc({1, 16, 0, 22, 0, 2})), "адрес 1, функция 16, регистр 22, количество 2"},
    DecodeCase{{"RtuException"}, Made(Direction::Received, Transport::Rtu, RtuException(1, 3, 2)), "адрес 1, функция 3, код исключения 2"},
    DecodeCase{{"RtuBadCrc"}, Made(Direction::Received, Transport::Rtu, WithBadCrc({1, 3, 2, 0, 7})), "адрес 1, ошибка CRC"},
    DecodeCase{{"RtuShort"}, Made(Direction::Received, Transport::Rtu, {1, 3}), "короткий кадр"},
    // A reply whose byte count promises more than came: only the values present.
    DecodeCase{{"RtuReplyCutShort"}, Made(Direction::Received, Transport::Rtu, WithCrc({1, 3, 8, 0, 5})), "адрес 1, функция 3, значения 5"},
    DecodeCase{{"OtherFunction"}, Made(Direction::Sent, Transport::Rtu, WithCrc({1, 6, 0, 1, 0, 1})), "адрес 1, функция 6"},
    DecodeCase{{"TcpReadRequest"}, Made(Direction::Sent, Transport::Tcp, kTcpReadRequest), "адрес 1, функция 3, регистр 100, количество 10"},
    DecodeCase{{"TcpReadReply"}, Made(Direction::Received, Transport::Tcp, TcpReadReply(1, {5})), "адрес 1, функция 3, значения 5"},
    DecodeCase{{"TcpException"}, Made(Direction::Received, Transport::Tcp, TcpReply({1, 0x90, 4})), "адрес 1, функция 16, код исключения 4"},
    DecodeCase{{"TcpHeaderOnly"}, Made(Direction::Received, Transport::Tcp, {0, 0, 0, 0, 0, 2, 1}), "короткий кадр"},
    DecodeCase{{"NoAnswer"}, EventOf(Event::NoAnswer), "нет ответа"},
    DecodeCase{{"LateReply"}, EventOf(Event::LateReplyDropped, 7), "опоздавший ответ отброшен, 7 байт"},
    DecodeCase{{"LateReplyReconnected"}, EventOf(Event::LateReplyDropped), "опоздавший ответ отброшен"}),
    kCaseName);
// clang-format on

TEST(FrameText, ColumnsOfAFrame) {
    TrafficFrame frame = Made(Direction::Sent, Transport::Tcp, {0x01, 0xAB, 0x00});
    EXPECT_EQ(monitor::HexText(frame), "01 AB 00");
    EXPECT_EQ(monitor::DirectionText(frame), "TX");
    EXPECT_EQ(monitor::TransportText(frame), "TCP");
    frame.timeMs = 1234567;
    // 1234567 ms is 20 minutes, 34 seconds and 567 ms. substr(5) cuts off the hours and minutes,
    // which the local zone can shift.
    EXPECT_EQ(monitor::TimeText(frame).substr(5), ":34.567") << "minutes depend on the zone, not the seconds";
    // An event has no bytes to show, so the column is empty instead of holding a placeholder.
    EXPECT_EQ(monitor::HexText(EventOf(Event::NoAnswer)), "");
}

}  // namespace
}  // namespace kalvio::test
