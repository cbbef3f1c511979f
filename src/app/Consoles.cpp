#include "app/Consoles.h"

#include "link/UnitModes.h"
#include "sensor/Dekta.h"

namespace kalvio::app {

CKalvioApp::Consoles AvailableConsoles() {
    CKalvioApp::Consoles consoles;
    consoles.sensor = [] {
        sensor::CDektaDlg console(link::kDirectMode);
        console.RunModal();
    };
    return consoles;
}

}  // namespace kalvio::app
