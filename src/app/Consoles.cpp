#include "app/Consoles.h"

#include "app/AboutDlg.h"
#include "app/Help.h"
#include "sensor/Dekta.h"
#include "sensor/ServiceDialogs.h"

namespace kalvio::app {

namespace {

// The shell's commands that a console offers; consoles never include the shell.
void LendShellCommands(SensorServiceDialogs& services) {
    services.help = [] { OpenHelp(); };
    services.about = [] { CAboutDlg().RunModal(); };
}

}  // namespace

CKalvioApp::Consoles AvailableConsoles() {
    LendShellCommands(ServiceDialogs());
    CKalvioApp::Consoles consoles;
    consoles.sensor = [] {
        CDektaDlg console(dekta::kDirectMode);
        console.RunModal();
    };
    return consoles;
}

}  // namespace kalvio::app
