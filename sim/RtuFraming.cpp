/*
 * Checks and unpacks received RTU frames and wraps reply PDUs; ParseRtuRequest does not look at
 * the CRC, so RtuFrameSound or RtuCrcHolds has to pass first.
 */
#include "RtuFraming.h"

#include "Wire.h"

namespace kalvio::sim {

bool RtuFrameSound(const std::uint8_t* bytes, std::size_t length) {
    return length <= kMaxRtuRequest && RtuCrcHolds(bytes, length);
}

bool RtuCrcHolds(const std::uint8_t* bytes, std::size_t length) {
    // Address, function code and CRC take four bytes; the check also keeps `length - 2` from
    // wrapping.
    if (length < 4) return false;
    const std::uint16_t crc = Crc16(bytes, length - 2);
    // The CRC travels low byte first: 0x1234 arrives as 0x34, 0x12.
    return bytes[length - 2] == (crc & 0xFF) && bytes[length - 1] == crc >> 8;
}

RtuRequest ParseRtuRequest(const std::uint8_t* bytes, std::size_t length) {
    RtuRequest out;
    out.address = length > 0 ? bytes[0] : 0;
    out.exception = ParsePdu(bytes + 1, length >= 3 ? length - 3 : 0, out.request);
    out.request.unit = out.address;
    return out;
}

std::vector<std::uint8_t> BuildRtuReply(std::uint8_t address, const Request& request, const Response& response) {
    // Sized for the longest PDU, then trimmed.
    std::vector<std::uint8_t> frame(1 + kMaxPduSize + 2);
    frame[0] = address;
    const std::size_t length = 1 + BuildReplyPdu(request, response, &frame[1]);
    PutCrc(frame.data(), length);
    frame.resize(length + 2);
    return frame;
}

}  // namespace kalvio::sim
