#pragma once
#include <string>
#include <vector>

namespace kalvio::monitor {

// Writes `lines` to `path` (UTF-8 text) as a spreadsheet on an office PC reads it: the
// byte-order mark of the readings files first, each line ended by CR LF. Into a new file
// beside it first, which then takes the name, so a failed save never leaves a
// half-written file. On failure returns false and says why in `error`.
bool WriteLines(const std::string& path, const std::vector<std::string>& lines, std::string& error);

}  // namespace kalvio::monitor
