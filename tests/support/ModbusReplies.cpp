/*
 * Builds the Modbus replies a scripted unit sends and takes apart the requests it gets, over RTU
 * and TCP. ReadPdu and Parse hold what both transports share, unit byte included. The RTU
 * functions add a CRC at the end, the TCP ones a header in front.
 */
#include "ModbusReplies.h"

#include <algorithm>

#include "link/TcpFrame.h"
#include "link/SumCRC.h"

namespace kalvio::test {

using namespace link;

Bytes WithCrc(Bytes frame) {
    const auto crc = CSumCRC::Of(frame.data(), frame.size());
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    return frame;
}

Bytes WithBadCrc(Bytes frame) {
    frame = WithCrc(std::move(frame));
    frame.back() ^= 0x5A;
    return frame;
}

namespace {
Bytes ReadPdu(std::uint8_t unit, const std::vector<std::uint16_t>& values) {
    // The byte count has a single byte: 127 registers give 254, while 128 would wrap to 0.
    Bytes pdu{unit, kReadHoldingRegisters, static_cast<std::uint8_t>(2 * values.size())};
    for (auto v : values) {
        pdu.push_back(static_cast<std::uint8_t>(v >> 8));
        pdu.push_back(static_cast<std::uint8_t>(v & 0xFF));
    }
    return pdu;
}

RtuRequest Parse(const std::uint8_t* at, std::size_t size) {
    RtuRequest r;
    if (size < 6) return r;
    r.unit = at[0];
    r.function = at[1];
    r.first = GetWord(at + 2);
    r.count = GetWord(at + 4);
    // Value i sits at bytes 7 + 2i and 8 + 2i, after the byte count at 6. The size bound keeps a
    // count larger than the frame from reading past its end.
    if (r.function == kWriteMultipleRegisters)
        for (int i = 0; i < r.count && 8 + 2 * static_cast<std::size_t>(i) < size; ++i)
            r.values.push_back(GetWord(at + 7 + 2 * i));
    return r;
}
}  // namespace

Bytes RtuReadReply(std::uint8_t unit, const std::vector<std::uint16_t>& values) {
    return WithCrc(ReadPdu(unit, values));
}

// The request must have at least 6 bytes; the CRC is computed anew because it covers only these
// six.
Bytes RtuWriteEcho(const Bytes& request) { return WithCrc(Bytes(request.begin(), request.begin() + 6)); }

Bytes RtuException(std::uint8_t unit, std::uint8_t function, std::uint8_t code) {
    return WithCrc({unit, static_cast<std::uint8_t>(function | 0x80), code});
}

Bytes TcpReply(const Bytes& unitAndPdu) {
    Bytes out(kTcpHeaderSize + unitAndPdu.size(), 0);
    // The length leaves out the header but counts the unit byte: a reply with one register gives
    // 5.
    PutWord(&out[4], static_cast<std::uint16_t>(unitAndPdu.size()));
    std::copy(unitAndPdu.begin(), unitAndPdu.end(), out.begin() + kTcpHeaderSize);
    return out;
}

Bytes TcpReadReply(std::uint8_t unit, const std::vector<std::uint16_t>& values) {
    return TcpReply(ReadPdu(unit, values));
}

RtuRequest ParseRtu(const Bytes& request) { return Parse(request.data(), request.size()); }

RtuRequest ParseTcp(const Bytes& request) {
    // Leaving here keeps the unsigned subtraction below from wrapping.
    if (request.size() <= kTcpHeaderSize) return {};
    return Parse(request.data() + kTcpHeaderSize, request.size() - kTcpHeaderSize);
}

}  // namespace kalvio::test
