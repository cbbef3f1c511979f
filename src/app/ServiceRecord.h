#pragma once
#include "journal/Recorder.h"

namespace kalvio::app {

// The one recorder the consoles hand their dialogs: the user's service record, with
// the unit and the link as the stored connection settings name them at each change.
journal::Recorder& ServiceRecord();

// The unit and the link the stored settings name; a routed unit is named through the
// indicator unit that carries it.
journal::Where WhereFromSettings(bool throughIndicator, int routedId);

}  // namespace kalvio::app
