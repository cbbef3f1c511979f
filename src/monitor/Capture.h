#pragma once
#include <string>
#include <vector>

#include "link/TrafficTap.h"

// The traffic monitor's frames as a pcapng capture that Wireshark and tshark dissect as
// they are: each frame an exported PDU that names its dissector ("mbrtu" or "mbtcp"),
// with its time stamp and direction. For Modbus TCP the unit's side is port 502, which is
// how the dissector tells a request from a reply.
namespace kalvio::monitor {

// The capture of the wire frames among `frames`; the monitor's notes (no answer, late
// reply dropped) carry no bytes and stay in the text file.
std::string CaptureOf(const std::vector<link::TrafficFrame>& frames);

// Where the capture of a text file at `textPath` goes: beside it, named ".pcapng".
std::string CapturePathBeside(const std::string& textPath);

// Writes CaptureOf(frames) to `path` the way WriteLines writes the text file: a failed
// save leaves no half-written file. On failure returns false and says why in `error`.
bool WriteCapture(const std::string& path, const std::vector<link::TrafficFrame>& frames, std::string& error);

}  // namespace kalvio::monitor
