// "Обзор установки" (200).
#include "resources/Registration.h"
#include "resources/TemplateParts.h"
#include "resources/ids/SurveyIds.h"

namespace kalvio::resources {
using namespace parts;
using namespace ids;

// Lays out the survey window in dialog units: a progress bar, a status line, a list and a row of
// buttons. The bar, the status and the list start without text. The registration object below
// takes this function itself, not a finished template.
static ui::DialogTemplate SurveyTemplate() {
    DialogTemplate d = Dialog(survey::kTemplate, "Обзор установки - Kalvio", 620, 262);
    d.controls.push_back(Control(survey::kBar, ControlKind::Progress, "", 8, 8, 604, 10));
    d.controls.push_back(Text(survey::kStatus, "", 8, 22, 604));
    d.controls.push_back(Control(survey::kList, ControlKind::ListView, "", 8, 34, 604, 196));
    d.controls.push_back(Button(survey::kStart, "Повторить обзор", 8, 238, 80, 14));
    d.controls.push_back(Button(survey::kStop, "Остановить", 94, 238, 70, 14));
    d.controls.push_back(Button(survey::kCsv, "Сохранить CSV...", 170, 238, 80, 14));
    d.controls.push_back(Button(survey::kReport, "Отчёт...", 256, 238, 70, 14));
    // Set against the right edge of the list: 542 + 70 = 8 + 604 = 612.
    d.controls.push_back(Button(kCancel, "Закрыть", 542, 238, 70, 14));
    return d;
}
const DialogRegistration kSurveyTemplateRegistration(SurveyTemplate);

}  // namespace kalvio::resources
