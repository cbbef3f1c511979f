#pragma once
#include <QImage>

#include "ui/Dialog.h"

namespace kalvio::qt {

// A picture of the dialog as it would open: its caption bar (title and icon) above the
// menu bar and the client area. Builds the window without running it or its handlers.
QImage RenderDialog(ui::Dialog& dialog);

}  // namespace kalvio::qt
