#pragma once
#include <cstdint>
#include <vector>

#include "Bytes.h"

namespace kalvio::test {

// Replies a unit sends, built with the link's own CRC.
Bytes WithCrc(Bytes frame);
Bytes WithBadCrc(Bytes frame);
Bytes RtuReadReply(std::uint8_t unit, const std::vector<std::uint16_t>& values);
// The 8-byte echo a unit sends to a function 16 request.
Bytes RtuWriteEcho(const Bytes& request);
Bytes RtuException(std::uint8_t unit, std::uint8_t function, std::uint8_t code);
// A Modbus TCP reply: header (transaction 0, protocol 0, length) and the PDU with its unit.
Bytes TcpReply(const Bytes& unitAndPdu);
Bytes TcpReadReply(std::uint8_t unit, const std::vector<std::uint16_t>& values);

// Register number and values of an RTU request (function 3: count values of 0).
struct RtuRequest {
    std::uint8_t unit = 0, function = 0;
    int first = 0, count = 0;
    std::vector<std::uint16_t> values;
};
RtuRequest ParseRtu(const Bytes& request);
// The same for a TCP request (its 6-byte header skipped).
RtuRequest ParseTcp(const Bytes& request);

}  // namespace kalvio::test
