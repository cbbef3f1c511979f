/*
 * Keeps one process-wide pointer to the backend that serves dialogs, with a scripted fallback
 * while none is installed. BackendInstallation swaps backend and message sink in together and
 * restores both when it ends, so nested installations must end in reverse order.
 */
#include "ui/Backend.h"

#include <algorithm>
#include <atomic>

#include "ui/ScriptedBackend.h"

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

bool Backend::WaitServing(const std::function<bool()>& done, std::chrono::milliseconds bound) {
    // Workers do not wake the window thread when they finish: look again soon.
    constexpr std::chrono::milliseconds kLookAgain{2};
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        // Rounded up, so a remainder under a millisecond does not become a wait of zero.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        // When nothing more can be served, `done` is asked once more, since it may have come true
        // during the last turn.
        if (!PumpOnce(std::min(kLookAgain, left))) return done();
    }
    return true;
}

BackendInstallation::BackendInstallation(Backend* backend, platform::MessageSink* sink, bool install)
    : installed_(install) {
    if (!installed_) return;
    previousBackend_ = InstallBackend(backend);
    previousSink_ = platform::InstallMessageSink(sink);
}

BackendInstallation::~BackendInstallation() {
    if (!installed_) return;
    platform::InstallMessageSink(previousSink_);
    InstallBackend(previousBackend_);
}

}  // namespace kalvio::ui
