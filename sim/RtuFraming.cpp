#include "RtuFraming.h"

#include "Wire.h"

namespace kalvio::sim {

RtuFrameSize RtuRequestSize(const std::uint8_t* bytes, std::size_t have) {
    if (have < 2) return {};
    switch (bytes[1]) {
        case 0x01:
        case 0x02:
        case 0x03:
        case 0x04:
        case 0x05:
        case 0x06:
        case 0x08: return {RtuFrameSize::Complete, 8};
        case 0x0F:
        case 0x10:
            if (have < 7) return {};
            return {RtuFrameSize::Complete, 9 + static_cast<std::size_t>(bytes[6])};
        case 0x07:
        case 0x0B:
        case 0x0C:
        case 0x11: return {RtuFrameSize::Complete, 4};
        default: return {RtuFrameSize::Unknown, 0};
    }
}

RtuSplit SplitRtu(const std::uint8_t* bytes, std::size_t have, bool silence) {
    if (have == 0) return {};
    const RtuFrameSize size = RtuRequestSize(bytes, have);
    std::size_t length = 0;
    if (size.kind == RtuFrameSize::Complete && have >= size.length)
        length = size.length;
    else if (silence || have > kMaxRtuRequest)
        length = have;
    else
        return {};
    if (length > kMaxRtuRequest || !RtuCrcHolds(bytes, length)) return {RtuSplit::Drop, have};
    return {RtuSplit::Frame, length};
}

bool RtuCrcHolds(const std::uint8_t* bytes, std::size_t length) {
    if (length < 4) return false;
    const std::uint16_t crc = Crc16(bytes, length - 2);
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
    std::vector<std::uint8_t> frame(1 + kMaxPduSize + 2);
    frame[0] = address;
    const std::size_t length = 1 + BuildReplyPdu(request, response, &frame[1]);
    PutCrc(frame.data(), length);
    frame.resize(length + 2);
    return frame;
}

}  // namespace kalvio::sim
