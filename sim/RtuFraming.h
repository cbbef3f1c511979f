#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Pdu.h"

// Modbus RTU on the slave side: where a request ends, whether its CRC holds, and the
// reply frame.
namespace kalvio::sim {

// The longest request: a write of 123 registers, 255 bytes.
constexpr std::size_t kMaxRtuRequest = 256;

// How much of a request the buffer holds.
struct RtuFrameSize {
    enum Kind { NeedMore, Complete, Unknown } kind = NeedMore;
    std::size_t length = 0;  // for Complete: the frame length
};

// Length of the request starting at `bytes`, from its function code. Functions whose
// length cannot be told end at line silence instead (Unknown).
RtuFrameSize RtuRequestSize(const std::uint8_t* bytes, std::size_t have);

// What to do with the bytes received so far on the line.
struct RtuSplit {
    enum Action { Wait, Frame, Drop } action = Wait;
    std::size_t length = 0;  // Frame: the frame at the front; Drop: everything
};

// A frame is complete when its function code says so and its CRC holds; one whose
// length cannot be told ends at line `silence`. Bytes that cannot start a sound frame
// are dropped whole, since there is no telling where the next frame starts.
RtuSplit SplitRtu(const std::uint8_t* bytes, std::size_t have, bool silence);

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
