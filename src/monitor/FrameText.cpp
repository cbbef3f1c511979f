/*
 * Turns one captured frame into the texts of the monitor's columns, from the frame passed in alone
 * and with no state kept. Decoded first answers the events that need no reading of bytes, then
 * picks the RTU or TCP reading. Both of those check the length, step over their own framing and
 * hand the rest to DecodePdu, which relies on them for at least one byte, as it reads the function
 * code unchecked.
 */
#include "monitor/FrameText.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "language/Language.h"
#include "link/Frame.h"
#include "link/SumCRC.h"
#include "platform/LocalTime.h"

namespace kalvio::monitor {

using link::TrafficFrame;

namespace {

constexpr std::size_t kTcpUnitAt = 6;  // behind transaction, protocol and length
constexpr std::uint8_t kExceptionBit = 0x80;

// The caller has to make sure that 2 * count bytes are there, as nothing is checked here. A count
// of 0 gives an empty text.
std::string Words(const std::uint8_t* at, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += (i ? " " : "") + std::to_string(link::GetWord(at + 2 * i));
    return out;
}

// The protocol data unit: function code and what follows it, without address or CRC.
std::string DecodePdu(bool request, const std::uint8_t* pdu, std::size_t size) {
    const std::uint8_t function = pdu[0];
    std::string out = language::Tr("функция ") + std::to_string(function & ~kExceptionBit);
    // The top bit marks a refusal: 0x83 is shown as function 3 with the exception code from the
    // next byte, which is left out when the frame ends before it.
    if (function & kExceptionBit)
        return size >= 2 ? out + language::Tr(", код исключения ") + std::to_string(pdu[1]) : out;
    const bool read = function == link::kReadHoldingRegisters;
    const bool write = function == link::kWriteMultipleRegisters;
    if (!read && !write) return out;
    const auto range = [&] {
        return size >= 5 ? language::Tr(", регистр ") + std::to_string(link::GetWord(pdu + 1)) +
                               language::Tr(", количество ") + std::to_string(link::GetWord(pdu + 3))
                         : language::Tr(", короткий кадр");
    };
    // A read reply holds a byte count, then the values. The smaller count wins: a count byte of 6
    // announces 3 words, but with 4 data bytes only 2 are there and 2 are shown.
    if (read && !request) {
        const std::size_t announced = size >= 2 ? pdu[1] / 2 : 0;
        const std::size_t present = size >= 2 ? (size - 2) / 2 : 0;
        return out + language::Tr(", значения ") + Words(pdu + 2, std::min(announced, present));
    }
    // The values start behind function, register, count and byte count, 6 bytes in all. A shorter
    // request falls through to the plain range below.
    if (write && request && size >= 6) {
        const std::size_t present = (size - 6) / 2;
        return out + range() + language::Tr(", значения ") + Words(pdu + 6, std::min<std::size_t>(pdu[5] / 2, present));
    }
    return out + range();
}

std::string DecodeRtu(const TrafficFrame& frame) {
    const std::size_t size = frame.size;
    const std::uint8_t* bytes = frame.bytes.data();
    // Address, function and two CRC bytes are the least; this also keeps size - 3 below at 1 or
    // more.
    if (size < 4) return language::Tr("короткий кадр");
    const std::string unit = language::Tr("адрес ") + std::to_string(bytes[0]);
    const std::uint16_t crc = link::CSumCRC::Of(bytes, size - 2);
    if ((crc >> 8) != bytes[size - 2] || (crc & 0xFF) != bytes[size - 1]) return unit + ", " + language::Tr(kCrcError);
    return unit + ", " + DecodePdu(frame.direction == TrafficFrame::Direction::Sent, bytes + 1, size - 3);
}

std::string DecodeTcp(const TrafficFrame& frame) {
    // A frame of 7 bytes ends with the unit address and has no function code, so 8 is the least
    // decoded.
    if (frame.size <= kTcpUnitAt + 1) return language::Tr("короткий кадр");
    const std::uint8_t* bytes = frame.bytes.data();
    return language::Tr("адрес ") + std::to_string(bytes[kTcpUnitAt]) + ", " +
           DecodePdu(frame.direction == TrafficFrame::Direction::Sent, bytes + kTcpUnitAt + 1,
                     frame.size - kTcpUnitAt - 1);
}

}  // namespace

std::string TimeText(const TrafficFrame& frame) {
    const std::time_t seconds = static_cast<std::time_t>(frame.timeMs / 1000);
    const std::tm local = platform::ToLocalTime(seconds).fields;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(frame.timeMs % 1000));
    return text;
}

std::string DirectionText(const TrafficFrame& frame) {
    return frame.direction == TrafficFrame::Direction::Sent ? "TX" : "RX";
}

std::string TransportText(const TrafficFrame& frame) {
    return frame.transport == TrafficFrame::Transport::Rtu ? "RTU" : "TCP";
}

std::string HexText(const TrafficFrame& frame) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(static_cast<std::size_t>(frame.size) * 3);
    for (std::size_t i = 0; i < frame.size; ++i) {
        if (i) out += ' ';
        out += kDigits[frame.bytes[i] >> 4];
        out += kDigits[frame.bytes[i] & 0xF];
    }
    return out;
}

std::string Decoded(const TrafficFrame& frame) {
    switch (frame.event) {
        case TrafficFrame::Event::NoAnswer: return language::Tr(kNoAnswer);
        case TrafficFrame::Event::LateReplyDropped:
            return frame.dropped
                       ? language::Tr(kLateReplyDropped) + ", " + std::to_string(frame.dropped) + language::Tr(" байт")
                       : language::Tr(kLateReplyDropped);
        case TrafficFrame::Event::Frame: break;
    }
    return frame.transport == TrafficFrame::Transport::Rtu ? DecodeRtu(frame) : DecodeTcp(frame);
}

}  // namespace kalvio::monitor
