#include "app/Consoles.h"

#include "app/AboutDlg.h"
#include "app/Help.h"
#include "sensor/Dekta.h"
#include "sensor/ServiceDialogs.h"

namespace kalvio::app {

CKalvioApp::Consoles AvailableConsoles() {
    SensorServiceDialogs& sensorDialogs = ServiceDialogs();
    sensorDialogs.help = OpenHelp;
    sensorDialogs.about = [] { CAboutDlg().RunModal(); };

    CKalvioApp::Consoles consoles;
    consoles.sensor = [] {
        CDektaDlg console(dekta::kDirectMode);
        console.RunModal();
    };
    return consoles;
}

}  // namespace kalvio::app
