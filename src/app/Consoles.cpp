#include "app/Consoles.h"

#include "sensor/Dekta.h"

namespace kalvio::app {

CKalvioApp::Consoles AvailableConsoles() {
    CKalvioApp::Consoles consoles;
    consoles.sensor = [] {
        CDektaDlg console(dekta::kDirectMode);
        console.RunModal();
    };
    return consoles;
}

}  // namespace kalvio::app
