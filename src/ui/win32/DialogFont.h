#pragma once
#include "ui/DialogUnits.h"
#include "ui/Template.h"

#include <string>

namespace kalvio::win32ui {

// The face a template names for the shell's dialog font, which the dialog manager then
// takes from the system (DS_SHELLFONT) rather than by that name.
bool IsShellDialogFont(const std::string& name);

// The base units the dialog manager derives from a template's font: the average width
// of the alphabet's letters and the font's height, on the screen's resolution.
ui::BaseUnits MeasureBaseUnits(const ui::DialogTemplate& dialogTemplate);

}  // namespace kalvio::win32ui
