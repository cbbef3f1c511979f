#pragma once
#include "app/Kalvio.h"

namespace kalvio::app {

// The consoles this build has, with the shell's Help and About behind their menus.
CKalvioApp::Consoles AvailableConsoles();

}  // namespace kalvio::app
