#pragma once
#include "app/Kalvio.h"

namespace kalvio::app {

// The consoles this build has; their service tables get the shell's Help and About.
CKalvioApp::Consoles AvailableConsoles();

}  // namespace kalvio::app
