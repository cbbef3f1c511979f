/*
 * Builds a pcapng file in memory and writes it in one replacement. Header gives the section and
 * interface blocks, then Packet turns each frame into an enhanced packet block whose data is a
 * list of tags followed by the frame's raw bytes. Block fields are little-endian and tags
 * big-endian, and the two count their padding differently, so Little and Option must not be
 * swapped with Big and Tag.
 */
#include "monitor/Capture.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/PathText.h"
#include "platform/ReplaceFile.h"

namespace kalvio::monitor {

namespace {

// Reads the same in either byte order, so a reader recognises the block before the byte-order
// magic tells it the order.
constexpr std::uint32_t kSectionHeader = 0x0A0D0D0A;
constexpr std::uint32_t kInterfaceDescription = 1;
constexpr std::uint32_t kEnhancedPacket = 6;
constexpr std::uint32_t kByteOrderMagic = 0x1A2B3C4D;
constexpr std::uint16_t kLinkTypeUpperPdu = 252;
constexpr std::uint16_t kOptionEnd = 0;
constexpr std::uint16_t kOptionUserApplication = 4;  // of the section header
constexpr std::uint16_t kOptionPacketFlags = 2;      // of an enhanced packet
constexpr std::uint32_t kFlagInbound = 1, kFlagOutbound = 2;

// Exported-PDU tags (big-endian type and length, value padded to four bytes).
constexpr std::uint16_t kTagEnd = 0;
constexpr std::uint16_t kTagDissectorName = 12;
constexpr std::uint16_t kTagPortType = 24;
constexpr std::uint16_t kTagSourcePort = 25;
constexpr std::uint16_t kTagDestinationPort = 26;
constexpr std::uint16_t kTagDirection = 35;
constexpr std::uint32_t kPortTypeTcp = 2;
constexpr std::uint32_t kDirectionSent = 0, kDirectionReceived = 1;
constexpr std::uint32_t kUnitPort = 502;    // the port the dissector knows as the unit's
constexpr std::uint32_t kToolPort = 49152;  // the first of the ports a system lends a client

constexpr std::string_view kApplication = "Kalvio";
constexpr std::string_view kExtension = ".pcapng";

void Pad(std::string& out) {
    while (out.size() % 4) out.push_back('\0');
}
// Appends the low `bytes` bytes of v, lowest first. Higher bits are dropped, so a length written
// in two bytes must stay below 65536.
void Little(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}
void Big(std::string& out, std::uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// The length excludes the padding: "Kalvio" is written with length 6 and two zero bytes behind it.
// Pad works on the whole string, so `out` must start at a multiple of four.
void Option(std::string& out, std::uint16_t code, std::string_view value) {
    Little(out, code, 2);
    Little(out, static_cast<std::uint32_t>(value.size()), 2);
    out.append(value);
    Pad(out);
}

// A block: type, total length, body, the total length again.
std::string Block(std::uint32_t type, const std::string& body) {
    // 12 counts the type and both length fields. The body must already be padded to four bytes, as
    // nothing is added here.
    const auto total = static_cast<std::uint32_t>(12 + body.size());
    std::string out;
    Little(out, type, 4);
    Little(out, total, 4);
    out.append(body);
    Little(out, total, 4);
    return out;
}

// Unlike Option, this pads the value before measuring it, so "mbtcp" is written with length 8.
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

std::string Header() {
    std::string section;
    Little(section, kByteOrderMagic, 4);
    Little(section, 1, 2);  // version 1.0
    Little(section, 0, 2);
    section.append(8, '\xFF');  // section length not given
    Option(section, kOptionUserApplication, kApplication);
    Option(section, kOptionEnd, {});
    std::string interface;
    Little(interface, kLinkTypeUpperPdu, 2);
    Little(interface, 0, 2);
    Little(interface, 0, 4);  // no snapshot limit; time stamps in microseconds, the default
    return Block(kSectionHeader, section) + Block(kInterfaceDescription, interface);
}

std::string Packet(const link::TrafficFrame& frame) {
    const bool sent = frame.direction == link::TrafficFrame::Direction::Sent;
    std::string pdu;
    if (frame.transport == link::TrafficFrame::Transport::Tcp) {
        Tag(pdu, kTagDissectorName, "mbtcp");
        Tag32(pdu, kTagPortType, kPortTypeTcp);
        Tag32(pdu, kTagSourcePort, sent ? kToolPort : kUnitPort);
        Tag32(pdu, kTagDestinationPort, sent ? kUnitPort : kToolPort);
    } else {
        // No ports: on a serial line the dissector tells a request from a reply by its shape.
        Tag(pdu, kTagDissectorName, "mbrtu");
    }
    Tag32(pdu, kTagDirection, sent ? kDirectionSent : kDirectionReceived);
    // The empty end tag closes the list; without it a dissector would read the Modbus bytes as
    // further tags.
    Tag(pdu, kTagEnd, {});
    pdu.append(reinterpret_cast<const char*>(frame.bytes.data()), frame.size);

    // Widened before multiplying, then written high half first: 5,000,000 ms becomes 5,000,000,000
    // microseconds, stored as 1 and 705032704.
    const auto micros = static_cast<std::uint64_t>(frame.timeMs) * 1000;
    std::string body;
    Little(body, 0, 4);  // the one interface
    Little(body, static_cast<std::uint32_t>(micros >> 32), 4);
    Little(body, static_cast<std::uint32_t>(micros), 4);
    // Captured and original length get the same value, without the padding added below.
    Little(body, static_cast<std::uint32_t>(pdu.size()), 4);
    Little(body, static_cast<std::uint32_t>(pdu.size()), 4);
    body.append(pdu);
    Pad(body);
    std::string flags;
    Little(flags, sent ? kFlagOutbound : kFlagInbound, 4);
    Option(body, kOptionPacketFlags, flags);
    Option(body, kOptionEnd, {});
    return Block(kEnhancedPacket, body);
}

}  // namespace

std::string CaptureOf(const std::vector<link::TrafficFrame>& frames) {
    // With no wire frame among `frames` the result is the two header blocks alone, still a
    // well-formed capture.
    std::string out = Header();
    for (const link::TrafficFrame& frame : frames)
        if (frame.event == link::TrafficFrame::Event::Frame && frame.size > 0) out += Packet(frame);
    return out;
}

// "log.txt" gives "log.pcapng", while "log.pcapng" gives "log.pcapng.pcapng", so the capture's
// path differs from the text file's.
std::string CapturePathBeside(const std::string& textPath) {
    std::filesystem::path path = platform::TextPath(textPath);
    // A text file already named ".pcapng" keeps its name; the capture is named after it.
    if (path.extension() == kExtension) return textPath + std::string(kExtension);
    return platform::PathText(path.replace_extension(kExtension));
}

bool WriteCapture(const std::string& path, const std::vector<link::TrafficFrame>& frames, std::string& error) {
    const platform::ReplaceOutcome outcome =
        platform::ReplaceFile(platform::TextPath(path), CaptureOf(frames), platform::FileAccess::Document);
    // On success `error` is left as it was.
    if (!outcome.Replaced()) error = std::strerror(outcome.error);
    return outcome.Replaced();
}

}  // namespace kalvio::monitor
