#pragma once
#include "ui/Dialog.h"

namespace kalvio::app {

// The About box: the program's name, version and picture, and an OK button.
class CAboutDlg : public ui::Dialog {
public:
    CAboutDlg();
};

}  // namespace kalvio::app
