/*
 * Writes trace lines to stderr, one at a time across threads, if KALVIO_TRACE was set, even to
 * nothing, at the first check.
 */
#include "platform/Trace.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace kalvio::platform {

bool TraceEnabled() {
    static const bool enabled = std::getenv("KALVIO_TRACE") != nullptr;
    return enabled;
}

void Trace(std::string_view line) {
    if (!TraceEnabled()) return;
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace kalvio::platform
