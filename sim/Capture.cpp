/*
 * Builds pcapng text in memory, block by block, for a caller to write out; it keeps no state and
 * touches no file. Small helpers append integers, options and tags to a growing string, and Block
 * wraps a finished body with its type and length. CaptureHeader's two blocks must come before the
 * packets, because each packet refers to the interface declared there. Two byte orders meet here:
 * the pcapng fields are little-endian, while the tags inside a packet are big-endian.
 */
#include "Capture.h"

#include <string_view>

namespace kalvio::sim {

namespace {

// Reads the same in either byte order, so a reader can recognise the block before the magic number
// has told it the order.
constexpr std::uint32_t kSectionHeader = 0x0A0D0D0A;
constexpr std::uint32_t kInterfaceDescription = 1;
constexpr std::uint32_t kEnhancedPacket = 6;
constexpr std::uint32_t kByteOrderMagic = 0x1A2B3C4D;
constexpr std::uint16_t kLinkTypeUpperPdu = 252;
constexpr std::uint16_t kOptionEnd = 0;
constexpr std::uint16_t kOptionUserApplication = 4;
constexpr std::uint16_t kOptionPacketFlags = 2;
constexpr std::uint32_t kFlagInbound = 1, kFlagOutbound = 2;

// Exported-PDU tags: big-endian type and length, the value padded to four bytes.
constexpr std::uint16_t kTagEnd = 0;
constexpr std::uint16_t kTagDissectorName = 12;
constexpr std::uint16_t kTagPortType = 24;
constexpr std::uint16_t kTagSourcePort = 25;
constexpr std::uint16_t kTagDestinationPort = 26;
constexpr std::uint16_t kTagDirection = 35;
constexpr std::uint32_t kPortTypeTcp = 2;
constexpr std::uint32_t kDirectionSent = 0, kDirectionReceived = 1;
constexpr std::uint32_t kUnitPort = 502;
constexpr std::uint32_t kClientPort = 49152;

// Pads to a multiple of four counted from the start of the string: 5 bytes become 8, and 8 stay 8.
void Pad(std::string& out) {
    while (out.size() % 4) out.push_back('\0');
}
// Lowest byte first, and bits above `bytes` are dropped: 502 in two bytes is F6 01.
void Little(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}
// Highest byte first: 502 in two bytes is 01 F6.
void Big(std::string& out, std::uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// The length counts the value without its padding: "kalvio-sim" is written as 10, then two zeros
// follow. Pad works on the whole of `out`, so `out` must already be a multiple of four long when
// an option is added.
void Option(std::string& out, std::uint16_t code, std::string_view value) {
    Little(out, code, 2);
    Little(out, static_cast<std::uint32_t>(value.size()), 2);
    out.append(value);
    Pad(out);
}

std::string Block(std::uint32_t type, const std::string& body) {
    // The 12 is the type and the two copies of the length. The length is repeated after the body
    // so that a reader can also walk the file backwards. The body must come in already padded.
    const auto total = static_cast<std::uint32_t>(12 + body.size());
    std::string out;
    Little(out, type, 4);
    Little(out, total, 4);
    out.append(body);
    Little(out, total, 4);
    return out;
}

// Unlike Option, this pads first and so counts the padding in the length: "mbtcp" is written as 8
// bytes, three of them zero. The value is a copy, so the caller's string stays as it was.
void Tag(std::string& out, std::uint16_t type, std::string value) {
    Pad(value);
    Big(out, type, 2);
    Big(out, static_cast<std::uint32_t>(value.size()), 2);
    out.append(value);
}
void Tag32(std::string& out, std::uint16_t type, std::uint32_t value) {
    std::string v;
    Big(v, value, 4);
    Tag(out, type, v);
}

}  // namespace

std::string CaptureHeader() {
    std::string section;
    Little(section, kByteOrderMagic, 4);
    Little(section, 1, 2);  // version 1.0
    Little(section, 0, 2);
    section.append(8, '\xFF');  // section length not given
    Option(section, kOptionUserApplication, "kalvio-sim");
    Option(section, kOptionEnd, {});
    std::string interface;
    Little(interface, kLinkTypeUpperPdu, 2);
    Little(interface, 0, 2);
    Little(interface, 0, 4);  // no snapshot limit; time stamps in microseconds, the default
    // Interface numbers start again in each section, so the description goes out with every
    // section header.
    return Block(kSectionHeader, section) + Block(kInterfaceDescription, interface);
}

std::string CapturePacket(std::int64_t micros, bool tcp, bool toUnit, const std::vector<std::uint8_t>& bytes) {
    std::string pdu;
    Tag(pdu, kTagDissectorName, tcp ? "mbtcp" : "mbrtu");
    if (tcp) {
        Tag32(pdu, kTagPortType, kPortTypeTcp);
        Tag32(pdu, kTagSourcePort, toUnit ? kClientPort : kUnitPort);
        Tag32(pdu, kTagDestinationPort, toUnit ? kUnitPort : kClientPort);
    }
    // The unit's point of view: a request came in, a reply went out.
    Tag32(pdu, kTagDirection, toUnit ? kDirectionReceived : kDirectionSent);
    // Four zero bytes end the tags; the frame's own bytes must follow directly.
    Tag(pdu, kTagEnd, {});
    pdu.append(bytes.begin(), bytes.end());

    const auto stamp = static_cast<std::uint64_t>(micros);
    std::string body;
    Little(body, 0, 4);  // the one interface
    // The high half of the time stamp goes before the low half, though each half is itself
    // little-endian.
    Little(body, static_cast<std::uint32_t>(stamp >> 32), 4);
    Little(body, static_cast<std::uint32_t>(stamp), 4);
    // Captured and original length are equal, as nothing is cut. Both are taken before the body is
    // padded, so the padding is not read as part of the frame.
    Little(body, static_cast<std::uint32_t>(pdu.size()), 4);
    Little(body, static_cast<std::uint32_t>(pdu.size()), 4);
    body.append(pdu);
    Pad(body);
    std::string flags;
    Little(flags, toUnit ? kFlagInbound : kFlagOutbound, 4);
    Option(body, kOptionPacketFlags, flags);
    Option(body, kOptionEnd, {});
    return Block(kEnhancedPacket, body);
}

}  // namespace kalvio::sim
