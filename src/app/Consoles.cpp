#include "app/Consoles.h"

#include "app/AboutDlg.h"
#include "app/Help.h"
#include "link/UnitModes.h"
#include "sensor/Dekta.h"
#include "sensor/ServiceDialogs.h"

namespace kalvio::app {

namespace {

// The shell's commands that a console offers; consoles never include the shell.
void LendShellCommands(sensor::SensorServiceDialogs& services) {
    services.help = [] { OpenHelp(); };
    services.about = [] { CAboutDlg().RunModal(); };
}

}  // namespace

CKalvioApp::Consoles AvailableConsoles() {
    LendShellCommands(sensor::ServiceDialogs());
    CKalvioApp::Consoles consoles;
    consoles.sensor = [] {
        sensor::CDektaDlg console(link::kDirectMode);
        console.RunModal();
    };
    return consoles;
}

}  // namespace kalvio::app
