#include "app/Consoles.h"

#include "app/AboutDlg.h"
#include "app/Help.h"
#include "link/UnitModes.h"
#include "options/Options.h"
#include "registers/ReadRegister.h"
#include "sensor/Dekta.h"
#include "sensor/ServiceDialogs.h"
#include "service/CalibDAC.h"
#include "service/InstalLevel.h"
#include "service/TestDAC.h"
#include "service/TestDacDEKTA05.h"
#include "service/TestDiskOut.h"

namespace kalvio::app {

namespace {

// The shell's commands that a console offers; consoles never include the shell.
void LendShellCommands(sensor::SensorServiceDialogs& services) {
    services.help = [] { OpenHelp(); };
    services.about = [] { CAboutDlg().RunModal(); };
}

void LendDeviceDialogs(sensor::SensorServiceDialogs& services) {
    services.registerReader = [](link::CConnect* link, int consoleMode) {
        registers::CReadRegister(link, consoleMode).RunModal();
    };
    services.serialOptions = [](link::CConnect* link, int dialogMode) { options::COptions(link, dialogMode).RunModal(); };
}

template <class DialogClass>
void RunWithLink(link::CConnect* link) {
    DialogClass dialog;
    dialog.link = link;
    dialog.RunModal();
}

// The service procedures the sensor console opens, whatever way it reaches its unit.
void LendServiceProcedures(sensor::SensorServiceDialogs& services) {
    services.thresholds = RunWithLink<service::CInstalLevel>;
    services.dacCalibration = RunWithLink<service::CCalibDAC>;
    services.dacPercentTest = RunWithLink<service::CTestDAC>;
    services.dacCurrentTest = RunWithLink<service::CTestDacDekta05>;
    services.outputTest = [](link::CConnect* link, int consoleMode) {
        service::CTestDiskOut dialog;
        dialog.link = link;
        dialog.consoleMode = consoleMode;
        dialog.RunModal();
    };
}

}  // namespace

CKalvioApp::Consoles AvailableConsoles() {
    LendShellCommands(sensor::ServiceDialogs());
    LendDeviceDialogs(sensor::ServiceDialogs());
    LendServiceProcedures(sensor::ServiceDialogs());
    CKalvioApp::Consoles consoles;
    consoles.sensor = [] {
        sensor::CDektaDlg console(link::kDirectMode);
        console.RunModal();
    };
    return consoles;
}

}  // namespace kalvio::app
