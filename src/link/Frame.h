#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace kalvio::link {

// A frame buffer: the frame from byte 0, byte 1023 holding the length the CRC covers.
constexpr std::size_t kFrameBufferSize = 1024;
constexpr std::size_t kFrameLengthByte = 1023;
using FrameBuffer = std::array<std::uint8_t, kFrameBufferSize>;

constexpr std::uint8_t kReadHoldingRegisters = 0x03;
constexpr std::uint8_t kWriteMultipleRegisters = 0x10;
// A write's request must fit the 255 bytes the length byte can describe. A read's reply
// may be longer (the indicator unit answers up to 127 registers, whose 254 data bytes
// are the most the reply's byte count can announce); the frame buffer holds it.
constexpr int kMaxReadCount = 127;
constexpr int kMaxWriteCount = 123;

// Whether a request of `function` for `count` registers can be framed.
bool RequestFits(std::uint8_t function, int count);

// Modbus RTU requests as the master sends them; each returns the frame length, or 0
// when the count does not fit a frame.
std::size_t BuildReadRequest(FrameBuffer& frame, int unit, int first, int count);
std::size_t BuildWriteRequest(FrameBuffer& frame, int unit, int first, int count, const std::uint16_t* values);

// A reply is valid when its function byte matches and the CRC sits where the request
// puts it; `received` bytes must reach past that CRC. The computed CRC is written back.
bool ValidateReadReply(FrameBuffer& reply, int count, std::size_t received);
bool ValidateWriteReply(FrameBuffer& reply, std::size_t received);
// An exception reply to `function`: address, function with its high bit set, code, CRC.
bool ValidateExceptionReply(FrameBuffer& reply, std::uint8_t function, std::size_t received);

// The k-th requested register of a read reply (big-endian at 3 + 2k); 0 past the buffer.
std::uint16_t ReplyWord(const FrameBuffer& reply, int k);

// Address (low 8 bits of the unit), function, first register and count: the six bytes
// every request starts with, on either transport.
void PutRequestHead(std::uint8_t* at, int unit, std::uint8_t function, int first, int count);
void PutWord(std::uint8_t* at, std::uint16_t value);
std::uint16_t GetWord(const std::uint8_t* at);

}  // namespace kalvio::link
