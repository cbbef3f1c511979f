#pragma once
#include "platform/ui/DialogUnits.h"
#include "platform/ui/Template.h"

namespace kalvio::win32ui {

// The base units the dialog manager derives from a template's font: the average width
// of the alphabet's letters and the font's height, on the screen's resolution.
ui::BaseUnits MeasureBaseUnits(const ui::DialogTemplate& dialogTemplate);

}  // namespace kalvio::win32ui
