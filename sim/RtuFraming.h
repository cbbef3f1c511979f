#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Pdu.h"

// Modbus RTU on the slave side: whether what was heard is a sound request, what it
// asks, and the reply frame.
namespace kalvio::sim {

// The longest request: a write of 123 registers, 255 bytes.
constexpr std::size_t kMaxRtuRequest = 256;

// Whether the bytes a receiver heard up to a silence of 3.5 characters are one sound
// frame: a length a request can have and a CRC that holds over all of them. Bytes that
// ran on past a frame without that silence belong to it, and spoil it.
bool RtuFrameSound(const std::uint8_t* bytes, std::size_t length);

// True when the last two of `length` bytes are the CRC of the bytes before them.
bool RtuCrcHolds(const std::uint8_t* bytes, std::size_t length);

// A parsed RTU request: address, then the PDU's result.
struct RtuRequest {
    std::uint8_t address = 0;
    std::uint8_t exception = kNoException;  // what a malformed PDU earns
    Request request;
};

// Parses one CRC-checked frame of `length` bytes (address, PDU, CRC).
RtuRequest ParseRtuRequest(const std::uint8_t* bytes, std::size_t length);

// The reply frame: address, PDU, CRC.
std::vector<std::uint8_t> BuildRtuReply(std::uint8_t address, const Request& request, const Response& response);

}  // namespace kalvio::sim
