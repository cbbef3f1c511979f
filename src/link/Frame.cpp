/*
 * Builds Modbus RTU requests in a caller's buffer and checks the replies to them. A builder checks
 * the count, writes the head and any data, then closes the frame with its CRC. A validator works
 * out from the request where the reply's CRC must sit and recomputes it there. ReplyWord does not
 * validate, so it is meant for a reply that has passed.
 */
#include "link/Frame.h"

#include <algorithm>

#include "link/SumCRC.h"

namespace kalvio::link {

void PutWord(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value >> 8);
    at[1] = static_cast<std::uint8_t>(value & 0xFF);
}

std::uint16_t GetWord(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] << 8 | at[1]); }

void PutRequestHead(std::uint8_t* at, int unit, std::uint8_t function, int first, int count) {
    at[0] = static_cast<std::uint8_t>(unit & 0xFF);
    at[1] = function;
    PutWord(at + 2, static_cast<std::uint16_t>(first));
    PutWord(at + 4, static_cast<std::uint16_t>(count));
}

namespace {

// Places the CRC of the first `covered` bytes behind them and records the length. The
// length byte describes at most 255 bytes; a longer reply (a read of 126 or 127
// registers) leaves it at 255.
std::uint16_t PlaceCrc(FrameBuffer& frame, std::size_t covered) {
    const std::uint16_t crc = CSumCRC::Of(frame.data(), covered);
    PutWord(&frame[covered], crc);
    // The length includes the CRC: 125 registers give 253 + 2 = 255, and 126 would give 257, held
    // at 255.
    frame[kFrameLengthByte] = static_cast<std::uint8_t>(std::min<std::size_t>(covered + 2, 255));
    return crc;
}

std::size_t CloseWithCrc(FrameBuffer& frame, std::size_t covered) {
    PlaceCrc(frame, covered);
    return covered + 2;
}

bool CrcMatches(FrameBuffer& reply, std::size_t crcAt) {
    // Must be read first: PlaceCrc overwrites these bytes with the computed CRC, after which the
    // comparison would always hold.
    const std::uint16_t received = GetWord(&reply[crcAt]);
    return PlaceCrc(reply, crcAt) == received;
}

}  // namespace

bool RequestFits(std::uint8_t function, int count) {
    return count >= 0 && count <= (function == kWriteMultipleRegisters ? kMaxWriteCount : kMaxReadCount);
}

std::size_t BuildReadRequest(FrameBuffer& frame, int unit, int first, int count) {
    if (!RequestFits(kReadHoldingRegisters, count)) return 0;
    PutRequestHead(frame.data(), unit, kReadHoldingRegisters, first, count);
    return CloseWithCrc(frame, 6);
}

std::size_t BuildWriteRequest(FrameBuffer& frame, int unit, int first, int count, const std::uint16_t* values) {
    if (!RequestFits(kWriteMultipleRegisters, count)) return 0;
    PutRequestHead(frame.data(), unit, kWriteMultipleRegisters, first, count);
    frame[6] = static_cast<std::uint8_t>(2 * count);
    for (int i = 0; i < count; ++i) PutWord(&frame[7 + 2 * i], values[i]);
    // Two registers put the CRC at byte 11 and make a frame of 13 bytes.
    return CloseWithCrc(frame, 7 + 2 * static_cast<std::size_t>(count));
}

bool ValidateReadReply(FrameBuffer& reply, int count, std::size_t received) {
    // The count is checked before it is used as an offset; a negative one would turn into a huge
    // std::size_t.
    if (reply[1] != kReadHoldingRegisters || !RequestFits(kReadHoldingRegisters, count)) return false;
    const std::size_t crcAt = 3 + 2 * static_cast<std::size_t>(count);
    // Ten registers put the CRC at 23, so 25 bytes are needed. A shorter reply fails before
    // CrcMatches and is left unchanged.
    return received >= crcAt + 2 && CrcMatches(reply, crcAt);
}

bool ValidateWriteReply(FrameBuffer& reply, std::size_t received) {
    return reply[1] == kWriteMultipleRegisters && received >= 8 && CrcMatches(reply, 6);
}

bool ValidateExceptionReply(FrameBuffer& reply, std::uint8_t function, std::size_t received) {
    // A refused read, 0x03, comes back as 0x83.
    return reply[1] == (function | 0x80) && received >= 5 && CrcMatches(reply, 3);
}

std::uint16_t ReplyWord(const FrameBuffer& reply, int k) {
    // 4 + 2k is the word's low byte, which must lie before the length byte: k = 509 reaches 1022
    // and is the last accepted.
    if (k < 0 || 4 + 2 * static_cast<std::size_t>(k) >= kFrameLengthByte) return 0;
    return GetWord(&reply[3 + 2 * k]);
}

}  // namespace kalvio::link
