/*
 * Builds the About box entirely from its dialog template, adding no behaviour.
 */
#include "app/AboutDlg.h"

#include "resources/Resources.h"
#include "resources/ids/AboutIds.h"

namespace kalvio::app {

CAboutDlg::CAboutDlg() : Dialog(resources::DialogTemplateById(ids::about::kTemplate)) {}

}  // namespace kalvio::app
