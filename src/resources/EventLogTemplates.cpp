// "События" (190), "Исполнитель" (191), which an acknowledgement asks for once, and
// "Метка прибора" (196), the engineer's name for a unit, and "Интервал калибровки" (215),
// the unit's own calibration interval.
#include "resources/Registration.h"
#include "resources/TemplateParts.h"
#include "resources/ids/EngineerIds.h"
#include "resources/ids/EventLogIds.h"
#include "resources/ids/UnitIntervalIds.h"
#include "resources/ids/UnitTagIds.h"

namespace kalvio::resources {
using namespace parts;
using namespace ids;

// From top to bottom: the filter row, a status line, the list and the commands. The right-hand
// buttons end where the list ends, at 552: 502 + 50, 482 + 70 and 8 + 544. Widening the list means
// moving them too.
static ui::DialogTemplate EventLogTemplate() {
    DialogTemplate d = Dialog(event_log::kTemplate, "События - Kalvio", 560, 260);
    d.controls.push_back(Label("Прибор", 8, 10, 30));
    // The unit and event lists are created empty here; their entries have to be added once the
    // dialog exists.
    d.controls.push_back(Control(event_log::kUnit, ControlKind::ComboList, "", 40, 8, 120, 12));
    d.controls.push_back(Label("Событие", 166, 10, 32));
    d.controls.push_back(Control(event_log::kKind, ControlKind::ComboList, "", 200, 8, 110, 12));
    d.controls.push_back(Label("с", 316, 10, 8));
    d.controls.push_back(Edit(event_log::kFrom, 326, 8, 56));
    d.controls.push_back(Label("по", 388, 10, 12));
    d.controls.push_back(Edit(event_log::kTo, 402, 8, 56));
    d.controls.push_back(DefaultButton(event_log::kShow, "Показать", 502, 7, 50, 14));
    d.controls.push_back(Text(event_log::kStatus, "", 8, 26, 544));
    // Reaches down to 38 + 194 = 232, six units above the row of buttons.
    d.controls.push_back(Control(event_log::kList, ControlKind::ListView, "", 8, 38, 544, 194, ui::kSourcedRows));
    d.controls.push_back(Button(event_log::kAcknowledge, "Квитировать", 8, 238, 70, 14));
    d.controls.push_back(Button(event_log::kAcknowledgeAll, "Квитировать все", 84, 238, 76, 14));
    d.controls.push_back(Button(event_log::kExport, "Экспорт CSV", 166, 238, 70, 14));
    d.controls.push_back(Button(kCancel, "Закрыть", 482, 238, 70, 14));
    return d;
}
const DialogRegistration kEventLogTemplateRegistration(EventLogTemplate);

// A single field and two buttons. They are centred by hand: 32 + 50 = 82, a gap of 16, then 98 +
// 50 = 148, which leaves 32 of 180.
static ui::DialogTemplate EngineerTemplate() {
    DialogTemplate d = Dialog(engineer::kTemplate, "Исполнитель", 180, 66);
    d.controls.push_back(Label("Фамилия и инициалы исполнителя работ", 12, 10, 156));
    d.controls.push_back(Edit(engineer::kName, 12, 22, 156));
    d.controls.push_back(DefaultButton(engineer::kOk, "OK", 32, 44, 50, 14));
    // The cancel buttons in this file share one id, while each OK has the id of its own dialog.
    d.controls.push_back(Button(kCancel, "Отмена", 98, 44, 50, 14));
    return d;
}
const DialogRegistration kEngineerTemplateRegistration(EngineerTemplate);

static ui::DialogTemplate UnitTagTemplate() {
    DialogTemplate d = Dialog(unit_tag::kTemplate, "Метка прибора", 220, 78);
    // Starts empty and has an id: the name of the unit concerned is known only when the dialog
    // opens.
    d.controls.push_back(Text(unit_tag::kUnit, "", 12, 8, 196));
    d.controls.push_back(Label("Метка (например, Насосная 2, датчик 3)", 12, 22, 196));
    d.controls.push_back(Edit(unit_tag::kTag, 12, 34, 196));
    d.controls.push_back(DefaultButton(unit_tag::kOk, "OK", 52, 56, 50, 14));
    d.controls.push_back(Button(kCancel, "Отмена", 118, 56, 50, 14));
    return d;
}
const DialogRegistration kUnitTagTemplateRegistration(UnitTagTemplate);

static ui::DialogTemplate UnitIntervalTemplate() {
    // As wide as a routed unit's name and a network address take.
    DialogTemplate d = Dialog(unit_interval::kTemplate, "Интервал калибровки", 270, 90);
    d.controls.push_back(Text(unit_interval::kUnit, "", 12, 8, 246));
    d.controls.push_back(Label("Калибровка АЦП каждые, мес. (от 1 до 120)", 12, 22, 190));
    // The template puts no limit on the entry: the range 1 to 120 is only words in the caption.
    // The field ends at 206 + 52 = 258, level with the texts above and below it, 12 + 246.
    d.controls.push_back(Edit(unit_interval::kMonths, 206, 20, 52));
    d.controls.push_back(Text(unit_interval::kPlant, "", 12, 40, 246));
    // Centred for the wider window: 77 on the left, and 270 - 193 = 77 on the right.
    d.controls.push_back(DefaultButton(unit_interval::kOk, "OK", 77, 68, 50, 14));
    d.controls.push_back(Button(kCancel, "Отмена", 143, 68, 50, 14));
    return d;
}
const DialogRegistration kUnitIntervalTemplateRegistration(UnitIntervalTemplate);

}  // namespace kalvio::resources
