#include "platform/Trace.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/win32/Wide.h"

namespace kalvio::platform {

namespace {
bool AlsoToStderr() {
    static const bool asked = std::getenv("KALVIO_TRACE") != nullptr;
    return asked;
}
}  // namespace

// The debug output channel is always there; a debugger or a viewer takes it when one
// listens, and it costs next to nothing when none does.
bool TraceEnabled() { return true; }

void Trace(std::string_view line) {
    ::OutputDebugStringW(win32::Wide(std::string(line) + "\n").c_str());
    if (!AlsoToStderr()) return;
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace kalvio::platform
