#pragma once
#include <string_view>

namespace kalvio::platform {

// The debug output channel: one line to stderr when KALVIO_TRACE is set.
bool TraceEnabled();
void Trace(std::string_view line);

}  // namespace kalvio::platform
