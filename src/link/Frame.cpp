#include "link/Frame.h"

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

std::size_t CloseWithCrc(FrameBuffer& frame, std::uint8_t length) {
    frame[kFrameLengthByte] = length;
    CSumCRC::Append(frame.data(), length, CSumCRC::Of(frame.data(), length));
    return frame[kFrameLengthByte];
}

bool CrcMatches(FrameBuffer& reply, std::size_t crcAt) {
    const std::uint8_t first = reply[crcAt];
    const std::uint8_t second = reply[crcAt + 1];
    const auto length = static_cast<std::uint8_t>(crcAt);
    const std::uint16_t crc = CSumCRC::Of(reply.data(), length);
    CSumCRC::Append(reply.data(), length, crc);
    return crc == (first << 8 | second);
}

}  // namespace

std::size_t BuildReadRequest(FrameBuffer& frame, int unit, int first, int count) {
    PutRequestHead(frame.data(), unit, kReadHoldingRegisters, first, count);
    return CloseWithCrc(frame, 6);
}

std::size_t BuildWriteRequest(FrameBuffer& frame, int unit, int first, int count, const std::uint16_t* values) {
    if (count < 0 || count > kMaxWriteCount) return 0;
    PutRequestHead(frame.data(), unit, kWriteMultipleRegisters, first, count);
    frame[6] = static_cast<std::uint8_t>(2 * count);
    for (int i = 0; i < count; ++i) PutWord(&frame[7 + 2 * i], values[i]);
    return CloseWithCrc(frame, static_cast<std::uint8_t>(2 * count + 7));
}

bool ValidateReadReply(FrameBuffer& reply, int count, std::size_t received) {
    if (reply[1] != kReadHoldingRegisters || count < 0 || count > kMaxReadCount) return false;
    const std::size_t crcAt = 3 + 2 * static_cast<std::size_t>(count);
    return received >= crcAt + 2 && CrcMatches(reply, crcAt);
}

bool ValidateWriteReply(FrameBuffer& reply, std::size_t received) {
    return reply[1] == kWriteMultipleRegisters && received >= 8 && CrcMatches(reply, 6);
}

std::uint16_t ReplyWord(const FrameBuffer& reply, int k) {
    if (k < 0 || 4 + 2 * static_cast<std::size_t>(k) >= kFrameLengthByte) return 0;
    return GetWord(&reply[3 + 2 * k]);
}

}  // namespace kalvio::link
