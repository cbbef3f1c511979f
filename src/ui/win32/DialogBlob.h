#pragma once
#include <cstdint>
#include <vector>

#include "ui/Template.h"

namespace kalvio::win32ui {

// A model template as the extended dialog template that CreateDialogIndirectParamW
// takes (DWORD-aligned): its caption, font and dialog units, one item per control in
// template order with the class and styles of ControlClassOf. Not visible: the window
// shows itself once the dialog has initialised, so a dialog that ends in its
// initialisation never flashes.
std::vector<std::uint32_t> DialogBlob(const ui::DialogTemplate& t);

}  // namespace kalvio::win32ui
