/*
 * Frames requests for Modbus TCP and checks what comes back. A receiver asks TcpReplyLength how
 * much to collect, UnwrapTcpReply drops the header, and the Is... checks then read the unwrapped
 * bytes, with the unit byte at offset 0 and the function at 1.
 */
#include "link/TcpFrame.h"

#include <algorithm>

namespace kalvio::link {

std::size_t BuildTcpRequest(FrameBuffer& frame, std::uint8_t function, int unit, int first, int count,
                            const std::uint16_t* values) {
    const bool write = function == kWriteMultipleRegisters;
    if (!RequestFits(function, count)) return 0;
    frame.fill(0);
    // Counts the bytes from the unit byte on: writing 2 registers gives 7 + 4 = 11, and 17 with
    // the header.
    frame[5] = static_cast<std::uint8_t>(write ? 7 + 2 * count : 6);
    PutRequestHead(&frame[kTcpHeaderSize], unit, function, first, count);
    if (!write) return 12;
    frame[12] = static_cast<std::uint8_t>(2 * count);
    for (int i = 0; i < count; ++i) PutWord(&frame[13 + 2 * i], values[i]);
    return 13 + 2 * static_cast<std::size_t>(count);
}

std::size_t TcpReplyLength(const std::uint8_t* received, std::size_t size) {
    if (size < kTcpHeaderSize) return 0;
    return kTcpHeaderSize + GetWord(received + 4);
}

std::size_t UnwrapTcpReply(const std::uint8_t* received, std::size_t size, FrameBuffer& reply) {
    reply.fill(0);
    if (size <= kTcpHeaderSize) return 0;
    // The cap ends the copy before index kFrameLengthByte, so the length byte stays zero.
    const std::size_t placed = std::min(size - kTcpHeaderSize, kFrameLengthByte);
    std::copy(received + kTcpHeaderSize, received + kTcpHeaderSize + placed, reply.begin());
    return placed;
}

bool IsTcpReadReply(const FrameBuffer& reply, std::size_t placed, int count) {
    if (!RequestFits(kReadHoldingRegisters, count)) return false;
    return placed >= 3 + 2 * static_cast<std::size_t>(count) && reply[1] == kReadHoldingRegisters &&
           reply[2] == 2 * count;
}

bool IsTcpWriteReply(const FrameBuffer& reply, std::size_t placed, int first, int count) {
    // The reply carries the register as 16 bits, so `first` is cut to the same width before
    // comparing.
    return placed >= 6 && reply[1] == kWriteMultipleRegisters && GetWord(&reply[2]) == (first & 0xFFFF) &&
           GetWord(&reply[4]) == count;
}

bool IsTcpException(const FrameBuffer& reply, std::size_t placed, std::uint8_t function) {
    // A refusal sets the function's top bit, 0x03 becoming 0x83; three bytes ensure the exception
    // code at reply[2] is there.
    return placed >= 3 && reply[1] == (function | 0x80);
}

}  // namespace kalvio::link
