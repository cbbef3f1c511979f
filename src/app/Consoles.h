#pragma once
#include "app/Kalvio.h"

namespace kalvio::app {

// The consoles this build has.
CKalvioApp::Consoles AvailableConsoles();

}  // namespace kalvio::app
