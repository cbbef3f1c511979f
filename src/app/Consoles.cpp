#include "app/Consoles.h"

#include "app/AboutDlg.h"
#include "app/Help.h"
#include "indicator/IndicatorDialogs.h"
#include "indicator/KalvioDlg.h"
#include "link/UnitModes.h"
#include "platform/MessageSink.h"
#include "sensor/Dekta.h"
#include "sensor/ServiceDialogs.h"

namespace kalvio::app {

namespace {

// The shell's commands that a console offers; consoles never include the shell.
template <class Table>
void LendShellCommands(Table& services) {
    services.help = [] { OpenHelp(); };
    services.about = [] { CAboutDlg().RunModal(); };
}

}  // namespace

CKalvioApp::Consoles AvailableConsoles() {
    LendShellCommands(sensor::ServiceDialogs());
    LendShellCommands(indicator::Dialogs());
    indicator::Dialogs().notAvailable = [] { platform::ShowMessage(CKalvioApp::kNotAvailable); };
    CKalvioApp::Consoles consoles;
    consoles.indicator = [] {
        indicator::CKalvioDlg console;
        console.RunModal();
    };
    consoles.sensor = [] {
        sensor::CDektaDlg console(link::kDirectMode);
        console.RunModal();
    };
    return consoles;
}

}  // namespace kalvio::app
