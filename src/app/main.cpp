// kalvio-app: the device-type choice, then the chosen unit's console, in real windows.
#include <cstdio>
#include <cstdlib>

#include "app/CommandLine.h"
#include "app/Consoles.h"
#include "platform/qt/QtApplication.h"
#include "platform/ui/ResourceProvider.h"
#include "resources/Resources.h"
#include "resources/ids/SharedIds.h"

namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

int main(int argc, char** argv) {
    // Answered without a display: scripts and package checks ask these on servers.
    if (const auto answered = kalvio::app::AnswerInfoOption(argc, argv, stdout)) return *answered;
    // Without a display Qt would abort with a terse message; say what to do instead.
    if (!Set("QT_QPA_PLATFORM") && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
        std::fputs(
            "kalvio-app: no display (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
            "Run it on a desktop, or set QT_QPA_PLATFORM (for example offscreen or vnc).\n",
            stderr);
        return 1;
    }
    kalvio::resources::InstallResources();
    kalvio::ui::SetApplicationTitle("Kalvio");
    return kalvio::qt::RunQtApplication(argc, argv, kalvio::resources::IconById(kalvio::ids::kProgramIcon), [] {
        return kalvio::app::CKalvioApp(kalvio::app::AvailableConsoles()).InitInstance();
    });
}
