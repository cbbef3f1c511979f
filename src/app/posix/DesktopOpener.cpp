#include "app/DocumentOpener.h"

#include <chrono>
#include <string>

#include "platform/Process.h"
#include "ui/Backend.h"
#include "ui/InputHold.h"

namespace kalvio::app {

namespace {

// xdg-open hands the document over and exits at once; one still running after this
// is showing the document itself and has succeeded as far as we can tell.
constexpr auto kHandOverBound = std::chrono::seconds(2);

}  // namespace

bool DesktopOpener::Open(const std::filesystem::path& document) {
    auto opener = platform::ChildProcess::Start("xdg-open", {std::filesystem::absolute(document).string()});
    if (!opener) return false;
    // The window keeps serving its workers' updates, messages and input meanwhile; the
    // command that asked is still running.
    const ui::InputHold hold;
    if (ui::CurrentBackend().WaitServing([&] { return opener->Ended(); }, kHandOverBound)) return opener->Succeeded();
    opener->LeaveRunning();
    return true;
}

}  // namespace kalvio::app
