#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The function part of a Modbus request and reply, shared by both transports.
namespace kalvio::sim {

enum Function : std::uint8_t {
    kReadHolding = 0x03,
    kWriteSingle = 0x06,
    kWriteMultiple = 0x10,
};

enum Exception : std::uint8_t {
    kNoException = 0,
    kIllegalFunction = 0x01,
    kIllegalDataAddress = 0x02,
    kIllegalDataValue = 0x03,
    kDeviceFailure = 0x04,
    kGatewayTargetFailed = 0x0B,
};

// Limits of one request. The protocol's read limit is 125 registers, which the sensor
// unit keeps; the indicator unit answers reads of up to 127, a reply of 256 bytes.
constexpr int kMaxReadRegisters = 125;
constexpr int kMaxLongReadRegisters = 127;
constexpr int kMaxWriteRegisters = 123;
constexpr std::size_t kMaxPduSize = 2 + 2 * kMaxLongReadRegisters;

// A request for registers. Writes carry `values` (one for function 6).
struct Request {
    std::uint8_t unit = 0;
    std::uint8_t function = 0;
    std::uint16_t first = 0;
    std::uint16_t count = 0;
    std::vector<std::uint16_t> values;

    bool IsWrite() const { return function == kWriteSingle || function == kWriteMultiple; }
};

// What a unit answers: an exception code, or for a read the registers read.
struct Response {
    std::uint8_t exception = kNoException;
    std::vector<std::uint16_t> values;

    static Response Fail(std::uint8_t code) { return {code, {}}; }
};

// Parses a PDU (function byte first). Returns kNoException and fills `request`, or the
// exception a malformed or unsupported request deserves (function is always filled).
std::uint8_t ParsePdu(const std::uint8_t* pdu, std::size_t size, Request& request);

// Builds the reply PDU into `out` (at least kMaxPduSize bytes); returns its size.
std::size_t BuildReplyPdu(const Request& request, const Response& response, std::uint8_t* out);

}  // namespace kalvio::sim
