/*
 * Cuts Modbus TCP requests out of a byte stream and builds the replies; TcpRequestSize must report
 * Complete before ParseTcpRequest runs, because the parser does not check that the header is
 * there.
 */
#include "TcpFraming.h"

#include "Wire.h"

namespace kalvio::sim {

TcpFrameSize TcpRequestSize(const std::uint8_t* bytes, std::size_t have) {
    if (have < 6) return {};
    const std::size_t length = GetWord(bytes + 4);  // unit identifier and PDU
    // The length field counts the unit identifier plus the PDU: a 5-byte PDU gives 6, and the
    // whole frame takes 12 bytes. Below 2 there is no function code.
    if (length < 2 || length > 1 + kMaxPduSize) return {TcpFrameSize::Broken, 0};
    if (have < 6 + length) return {};
    return {TcpFrameSize::Complete, 6 + length};
}

TcpRequest ParseTcpRequest(const std::uint8_t* bytes, std::size_t length) {
    TcpRequest out;
    out.transaction = GetWord(bytes);
    out.protocol = GetWord(bytes + 2);
    out.exception = ParsePdu(bytes + kMbapSize, length - kMbapSize, out.request);
    out.request.unit = bytes[6];
    return out;
}

std::vector<std::uint8_t> BuildTcpReply(const TcpRequest& request, std::uint8_t unit, const Response& response) {
    std::vector<std::uint8_t> out(kMbapSize + kMaxPduSize);
    const std::size_t pdu = BuildReplyPdu(request.request, response, &out[kMbapSize]);
    PutWord(&out[0], request.transaction);
    PutWord(&out[2], request.protocol);
    PutWord(&out[4], static_cast<std::uint16_t>(1 + pdu));
    out[6] = unit;
    out.resize(kMbapSize + pdu);
    return out;
}

}  // namespace kalvio::sim
