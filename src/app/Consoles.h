#pragma once
#include "app/Kalvio.h"
#include "indicator/IndicatorDialogs.h"
#include "sensor/ServiceDialogs.h"

namespace kalvio::app {

// The dialog tables the consoles are made with: every dialog of this build, the
// shell's Help and About among them.
sensor::SensorServiceDialogs SensorConsoleDialogs();
indicator::IndicatorDialogs IndicatorConsoleDialogs();

// The consoles this build has, each made with its table.
CKalvioApp::Consoles AvailableConsoles();

}  // namespace kalvio::app
