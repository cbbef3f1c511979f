// "Поиск устройств" (181).
#include "resources/Registration.h"
#include "resources/TemplateParts.h"
#include "resources/ids/LineScanIds.h"

namespace kalvio::resources {
using namespace parts;
using namespace ids;

// Lays out the device search window: a port row with the start button, then progress bar, status
// line and result list, then the action buttons. The registration object below records the builder
// before main; it runs later, when the resource table first builds its dialogs.
static ui::DialogTemplate LineScanTemplate() {
    DialogTemplate d = Dialog(line_scan::kTemplate, "Поиск устройств - Kalvio", 400, 230);
    d.controls.push_back(Label("Порт", 8, 10, 24));
    d.controls.push_back(Edit(line_scan::kPortField, 34, 8, 250));
    d.controls.push_back(DefaultButton(line_scan::kStart, "Начать поиск", 292, 7, 100, 14));
    // Bar, status and list start empty and span 8 to 392, leaving 8 units on either side.
    d.controls.push_back(Control(line_scan::kBar, ControlKind::Progress, "", 8, 28, 384, 10));
    d.controls.push_back(Text(line_scan::kStatus, "", 8, 42, 384));
    d.controls.push_back(Control(line_scan::kList, ControlKind::ListView, "", 8, 54, 384, 144));
    d.controls.push_back(Button(line_scan::kStop, "Остановить", 8, 206, 70, 14));
    d.controls.push_back(Button(line_scan::kUse, "Использовать настройки", 84, 206, 120, 14));
    d.controls.push_back(Button(kCancel, "Закрыть", 322, 206, 70, 14));
    return d;
}
const DialogRegistration kLineScanTemplateRegistration(LineScanTemplate);

}  // namespace kalvio::resources
