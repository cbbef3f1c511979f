// The device state dialog (140): nine lamps, each level with its label.
#include "resources/Catalog.h"
#include "resources/TemplateParts.h"

namespace kalvio::resources {
using namespace parts;

namespace {

struct LampRow {
    int id;
    int y;
    const char* label;
    int labelLines;  // long labels wrap into the gap below them
};

constexpr LampRow kRows[9] = {
    {1019, 4, "Нет связи с устройством", 1},
    {1020, 19, "Превышен Порог1", 1},
    {1021, 34, "Превышен Порог2", 1},
    {1022, 49, "Режим наладки", 1},
    {1023, 64, "Не заданы пороги срабатывания сигнализации (Порог1 и Порог2 )", 2},
    {1024, 80, "АЦП не калиброван", 1},
    {1025, 94, "ЦАП не калиброван", 1},
    {1026, 110, "Чувствительный элемент неисправен", 2},
    {1027, 126, "Концентрация превышает 50% НКПР", 2},
};

}  // namespace

ui::DialogTemplate UnitStateTemplate() {
    DialogTemplate d = Dialog(140, "Состояние устройства", 147, 166);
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

}  // namespace kalvio::resources
