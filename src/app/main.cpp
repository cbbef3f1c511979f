// The window program (kalvio-app on Linux, kalvio.exe on Windows): the device-type
// choice, then the chosen unit's console, in real windows.
#include <cstdio>

#include "app/CommandLine.h"
#include "app/Consoles.h"
#include "app/LanguageSetting.h"
#include "app/WindowSystem.h"
#include "ui/ResourceProvider.h"
#include "resources/Resources.h"

int main(int argc, char** argv) {
    using namespace kalvio::app;
    // Answered without a display: scripts and package checks ask these on servers.
    if (const auto answered = AnswerInfoOption(argc, argv, kThisProgram, InfoOutput)) return *answered;
    if (const char* missing = MissingDisplay()) {
        std::fprintf(stderr, "%s: %s", kThisProgram.name, missing);
        return 1;
    }
    ApplyStoredLanguage();
    kalvio::resources::InstallResources();
    kalvio::ui::SetApplicationTitle("Kalvio");
    return RunWindowed(argc, argv, [] { return CKalvioApp(AvailableConsoles()).InitInstance(); });
}
