// The indicator console: template 102 with its 21-cell panel, and its menu 139.
#include "resources/Catalog.h"
#include "resources/IndicatorCells.h"
#include "resources/TemplateParts.h"

namespace kalvio::resources {
using namespace parts;

IndicatorCellIds IndicatorCellControlIds(int cell) {
    if (cell == 0) return {1014, 1015, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013};
    const int b = cell <= 3 ? 1086 + 10 * (cell - 1) : 1146 + 10 * (cell - 4);
    IndicatorCellIds ids;
    ids.frame = b;
    ids.threshold1Label = b + 1;
    ids.threshold2Label = b + 2;
    ids.concentrationLabel = b + 3;
    ids.unitLabel = b + 4;
    ids.threshold2 = b + 5;
    ids.concentration = b + 6;
    ids.threshold1 = b + 7;
    ids.number = b + 8;
    ids.lamp = b + 9;
    return ids;
}

namespace {

constexpr int kCellTops[3] = {33, 156, 277};
constexpr int kCellLefts[3][7] = {{20, 109, 198, 287, 376, 466, 556},
                                  {20, 109, 198, 287, 376, 465, 555},
                                  {20, 109, 198, 287, 376, 466, 556}};

void AddCell(DialogTemplate& d, int cell) {
    const IndicatorCellIds ids = IndicatorCellControlIds(cell);
    const int x = kCellLefts[cell / 7][cell % 7], y = kCellTops[cell / 7];
    d.controls.push_back(Group("", x, y, 84, 74, ids.frame));
    d.controls.push_back(Frame(ids.lamp, x + 11, y - 13, 15, 13));
    d.controls.push_back(Label("БС", x + 33, y - 10, 10));
    if (cell == kNewUnitCell) {
        d.controls.push_back(Text(ids.number, "25", 601, 266, 11));
        d.controls.push_back(Text(kFoundAddressId, "( 0 )", 614, 266, 20, 8, ui::kHidden));
    } else {
        d.controls.push_back(Text(ids.number, "0", x + 51, y - 10, 18));
    }
    d.controls.push_back(Text(ids.unitLabel, "% НКПР", x + 53, y + 8, 28));
    d.controls.push_back(Text(ids.threshold1Label, "Порог1", x + 5, y + 19, 26));
    d.controls.push_back(Text(ids.threshold2Label, "Порог 2", x + 5, y + 37, 28));
    d.controls.push_back(Text(ids.concentrationLabel, "Концентрация", x + 5, y + 56, 49));
    d.controls.push_back(Text(ids.threshold1, "0", x + 54, y + 19, 27, 8, ui::kCenter));
    d.controls.push_back(Text(ids.threshold2, "0", x + 54, y + 37, 27, 8, ui::kCenter));
    d.controls.push_back(Text(ids.concentration, "0", x + 54, y + 56, 27, 8, ui::kCenter));
}

}  // namespace

ui::DialogTemplate IndicatorConsoleTemplate() {
    DialogTemplate d = Dialog(102, "ДЕКТА 03 - Kalvio", 662, 382, ui::kSystemMenu | ui::kTaskbarButton);
    d.menuId = 139;
    d.iconId = 128;
    d.controls.push_back(Group("", 7, 6, 646, 355, kIndicatorPanelId));
    for (int cell = 0; cell < kIndicatorCellCount; ++cell) AddCell(d, cell);
    return d;
}

ui::MenuTemplate IndicatorConsoleMenu() {
    // No separators: this menu has none, unlike the sensor console's.
    ui::MenuTemplate m;
    m.id = 139;
    m.popups = {
        {0, "Команды",
         {{32771, "Запустить", {}}, {32772, "Остановить", {}}, {32801, "Чтение регистров", {}}, {32774, "Выход", {}}}},
        {0, "Конфигурирование", {{32773, "Конфигурирование БИ", {}}}},
        {0, "Подключение", {{32775, "Соединить...", {}}}},
        {0, "Опции",
         {{32776, "Опции подключения COM", {}}, {32777, "Опции подключения TCP/IP", {}},
          {32779, "Опции сети нижнего уровня", {}}, {32808, "Настройки по умолчанию", {}}}},
        {0, "Помощь", {{32804, "Помощь", {}}, {32805, "О программе...", {}}}},
    };
    return m;
}

}  // namespace kalvio::resources
