// "Журнал работ" (182).
#include "resources/Registration.h"
#include "resources/TemplateParts.h"
#include "resources/ids/ServiceJournalIds.h"

namespace kalvio::resources {
using namespace parts;
using namespace ids;

// Lays out the service journal: a filter row with unit, date range and show button, then a status
// line, a wide list and the output buttons. The registration object below records the builder
// before main, for the resource table to run when dialogs are first built.
static ui::DialogTemplate ServiceJournalTemplate() {
    DialogTemplate d = Dialog(service_journal::kTemplate, "Журнал работ - Kalvio", 560, 260);
    d.controls.push_back(Label("Прибор", 8, 10, 30));
    // Wide enough for a routed unit's name with when its calibration is due.
    d.controls.push_back(Control(service_journal::kUnit, ControlKind::ComboList, "", 40, 8, 296, 12));
    d.controls.push_back(Label("с", 342, 10, 8));
    // Both ends of the range are plain edit fields, so the dialog receives them as text.
    d.controls.push_back(Edit(service_journal::kFrom, 352, 8, 56));
    d.controls.push_back(Label("по", 414, 10, 12));
    d.controls.push_back(Edit(service_journal::kTo, 428, 8, 56));
    d.controls.push_back(DefaultButton(service_journal::kShow, "Показать", 502, 7, 50, 14));
    d.controls.push_back(Text(service_journal::kStatus, "", 8, 26, 544));
    // Ends at y 232, leaving 6 units above the button row.
    d.controls.push_back(Control(service_journal::kList, ControlKind::ListView, "", 8, 38, 544, 194, ui::kSourcedRows));
    d.controls.push_back(Button(service_journal::kReport, "Отчёт", 8, 238, 70, 14));
    d.controls.push_back(Button(service_journal::kCertificate, "Протокол", 84, 238, 70, 14));
    d.controls.push_back(Button(kCancel, "Закрыть", 482, 238, 70, 14));
    return d;
}
const DialogRegistration kServiceJournalTemplateRegistration(ServiceJournalTemplate);

}  // namespace kalvio::resources
