#pragma once
#include <string>
#include <vector>

namespace kalvio::monitor {

// Writes `lines` to `path`, each ended by a line feed: into a new file beside it first,
// which then takes the name, so a failed save never leaves a half-written file. On
// failure returns false and says why in `error`.
bool WriteLines(const std::string& path, const std::vector<std::string>& lines, std::string& error);

}  // namespace kalvio::monitor
