// The indicator configuration wizard: the unit count (142) and the unit IDs (143).
#include "resources/Registration.h"
#include "resources/TemplateParts.h"
#include "resources/ids/UnitCountIds.h"
#include "resources/ids/UnitIdsIds.h"

namespace kalvio::resources {
using namespace parts;
using namespace ids;

static ui::DialogTemplate UnitCountTemplate() {
    DialogTemplate d = Dialog(unit_count::kTemplate, "Конфигурация - Kalvio", 167, 73);
    d.controls.push_back(Group("", 6, 4, 155, 62));
    d.controls.push_back(Label("Введите количество БС", 16, 18, 92));
    d.controls.push_back(Edit(unit_count::kCountField, 112, 16, 40));
    d.controls.push_back(DefaultButton(unit_count::kApply, "Применить", 22, 44, 55, 14));
    d.controls.push_back(Button(kCancel, "Выход", 90, 44, 55, 14));
    return d;
}
const DialogRegistration kUnitCountTemplateRegistration(UnitCountTemplate);

static ui::DialogTemplate UnitIdsTemplate() {
    // The rows are created at run time from the two hidden patterns; the headings stand
    // over the columns the rows will fill.
    DialogTemplate d = Dialog(unit_ids::kTemplate, "Конфигурация -Ввод ID- Kalvio", 172, 68);
    d.controls.push_back(Label("Номер БС", 20, 12, 50, 8, ui::kCenter));
    d.controls.push_back(Label("Введите ID БС", 88, 12, 64, 8, ui::kCenter));
    d.controls.push_back(Text(unit_ids::kNumberPattern, "1", 20, 26, 50, 12, ui::kHidden | ui::kCenter));
    d.controls.push_back(Edit(unit_ids::kIdFieldPattern, 95, 26, 50, 12, ui::kHidden));
    d.controls.push_back(DefaultButton(unit_ids::kApply, "Применить", 25, 46, 55, 14));
    d.controls.push_back(Button(unit_ids::kExit, "Выход", 92, 46, 55, 14));
    return d;
}
const DialogRegistration kUnitIdsTemplateRegistration(UnitIdsTemplate);

}  // namespace kalvio::resources
