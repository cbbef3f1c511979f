#pragma once
#include <cstddef>
#include <cstdint>

#include "link/Frame.h"

namespace kalvio::link {

// The header before the unit byte: transaction, protocol and length, 2 bytes each.
constexpr std::size_t kTcpHeaderSize = 6;

// The request fields behind the header (transaction 0, protocol 0, length), the unit
// byte first. Returns the request length, or 0 when the count does not fit.
std::size_t BuildTcpRequest(FrameBuffer& frame, std::uint8_t function, int unit, int first, int count,
                            const std::uint16_t* values);

// The bytes a whole reply occupies once its header has arrived, or 0 before that.
std::size_t TcpReplyLength(const std::uint8_t* received, std::size_t size);

// Places what arrived after the header at offset 0 of `reply` (only what arrived; the
// rest of the buffer and the length byte are zero) and returns the bytes placed.
std::size_t UnwrapTcpReply(const std::uint8_t* received, std::size_t size, FrameBuffer& reply);

// A reply with data for a read of `count` registers: function 3, byte count 2N and all
// of the data present. Exception replies and replies to other requests are not.
bool IsTcpReadReply(const FrameBuffer& reply, std::size_t placed, int count);
// The echo of a write of `count` registers from `first`: function 16 with that
// register and count.
bool IsTcpWriteReply(const FrameBuffer& reply, std::size_t placed, int first, int count);
// The unit's refusal of a request of `function`: an exception reply.
bool IsTcpException(const FrameBuffer& reply, std::size_t placed, std::uint8_t function);

}  // namespace kalvio::link
