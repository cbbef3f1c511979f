#pragma once
#include <functional>

#include "ui/Image.h"

namespace kalvio::qt {

// Runs `body` as the window thread of a Qt application in which Qt shows every dialog
// and message box, with `icon` as the application's window icon; returns what `body`
// returns. Needs a display, or QT_QPA_PLATFORM naming one of Qt's other platforms.
int RunQtApplication(int& argc, char** argv, const ui::Image& icon, const std::function<int()>& body);

}  // namespace kalvio::qt
