#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The traffic log as a pcapng capture that Wireshark and tshark dissect as they are, so
// a simulated session and a real one compare in one tool: each frame an exported PDU
// naming its dissector ("mbrtu" or "mbtcp"), time-stamped, with its direction; for
// Modbus TCP the unit's side is port 502, which is how the dissector tells a request from
// a reply. The simulator shares no code with the tool, so it writes its own.
namespace kalvio::sim {

// The section and interface header a capture starts with; appended to a capture already
// there, it begins a new section, which readers take in their stride.
std::string CaptureHeader();

// One frame's block: `toUnit` for a request the unit received, `tcp` for a Modbus TCP
// frame (with its header), `micros` since the epoch.
std::string CapturePacket(std::int64_t micros, bool tcp, bool toUnit, const std::vector<std::uint8_t>& bytes);

}  // namespace kalvio::sim
