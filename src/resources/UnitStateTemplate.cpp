// The device state dialog (140): nine lamps, each level with its label.
#include "resources/Registration.h"
#include "resources/TemplateParts.h"
#include "resources/ids/UnitStateIds.h"

namespace kalvio::resources {
using namespace parts;
using namespace ids;

namespace {

struct LampRow {
    int id;
    int y;
    const char* label;
    int labelLines;  // long labels wrap into the gap below them
};

constexpr LampRow kRows[9] = {
    {unit_state::kLinkLostLamp, 4, "Нет связи с устройством", 1},
    {unit_state::kThreshold1Lamp, 19, "Превышен Порог1", 1},
    {unit_state::kThreshold2Lamp, 34, "Превышен Порог2", 1},
    {unit_state::kAdjustmentLamp, 49, "Режим наладки", 1},
    {unit_state::kNoThresholdsLamp, 64, "Не заданы пороги срабатывания сигнализации (Порог1 и Порог2 )", 2},
    {unit_state::kAdcLamp, 80, "АЦП не калиброван", 1},
    {unit_state::kDacLamp, 94, "ЦАП не калиброван", 1},
    {unit_state::kElementLamp, 110, "Чувствительный элемент неисправен", 2},
    {unit_state::kOverRangeLamp, 126, "Концентрация превышает 50% НКПР", 2},
};

}  // namespace

static ui::DialogTemplate UnitStateTemplate() {
    DialogTemplate d = Dialog(unit_state::kTemplate, "Состояние устройства", 147, 166);
    for (const LampRow& row : kRows) {
        // A two-line label starts a little higher so that its middle is level with the lamp.
        const int top = row.labelLines == 1 ? row.y + 2 : row.y - 2;
        d.controls.push_back(
            Label(row.label, 6, top, 120, 8 * row.labelLines, row.labelLines > 1 ? ui::kMultiline : 0u));
        d.controls.push_back(Frame(row.id, 129, row.y, 12, 11));
    }
    d.controls.push_back(DefaultButton(kOk, "OK", 50, 146, 41, 14));
    return d;
}
const DialogRegistration kUnitStateTemplateRegistration(UnitStateTemplate);

}  // namespace kalvio::resources
