/*
 * Holds the process-wide backend pointer in an atomic; while it is null, callers get a scripted
 * backend built on first use.
 */
#include "platform/ui/Backend.h"

#include <atomic>

#include "platform/ui/ScriptedBackend.h"

namespace kalvio::ui {
namespace {
std::atomic<Backend*> installed{nullptr};

Backend& DefaultBackend() {
    static ScriptedBackend fallback(false);
    return fallback;
}
}  // namespace

Backend& CurrentBackend() {
    Backend* backend = installed.load();
    return backend ? *backend : DefaultBackend();
}

Backend* InstallBackend(Backend* backend) { return installed.exchange(backend); }

}  // namespace kalvio::ui
