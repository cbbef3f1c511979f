#include "app/AboutDlg.h"

#include "resources/Resources.h"

namespace kalvio::app {

CAboutDlg::CAboutDlg() : Dialog(resources::DialogTemplateById(100)) {}

}  // namespace kalvio::app
