// The indicator console: template 102 with its 21-cell panel, and its menu 139.
#include "resources/Registration.h"
#include "model/IndicatorMap.h"
#include "resources/TemplateParts.h"
#include "resources/ids/IndicatorConsoleIds.h"
#include "resources/ids/SharedIds.h"
#include "resources/ids/SurveyIds.h"
#include "resources/SharedMenu.h"

namespace kalvio::resources {
using namespace parts;
using namespace ids;
using namespace ids::indicator_console;
using model::indicator::kCellCount;
using model::indicator::kNewUnitCell;

namespace {

constexpr int kCellTops[3] = {33, 156, 277};
// The columns are listed for each row because they are not evenly spaced and the middle row
// differs by a unit in its last two places.
constexpr int kCellLefts[3][7] = {
    {20, 109, 198, 287, 376, 466, 556}, {20, 109, 198, 287, 376, 465, 555}, {20, 109, 198, 287, 376, 466, 556}};

// Adds one cell, counted along the rows: cell 9 is row 9 / 7 = 1, column 9 % 7 = 2, so its corner
// is at 198, 156. Nearly all its parts are placed relative to that corner, so a changed table
// entry moves them together.
void AddCell(DialogTemplate& d, int cell) {
    const CellIds ids = Cell(cell);
    const int x = kCellLefts[cell / 7][cell % 7], y = kCellTops[cell / 7];
    d.controls.push_back(Group("", x, y, 84, 74, ids.frame));
    d.controls.push_back(Frame(ids.lamp, x + 11, y - 13, 15, 13));
    d.controls.push_back(Label("БС", x + 33, y - 10, 10));
    if (cell == kNewUnitCell) {
        // These two positions are absolute and do not follow the tables. The usual place would be
        // 607, 267; the number stands six units further left and ends at 612, which leaves room
        // for the address at 614.
        d.controls.push_back(Text(ids.number, "25", 601, 266, 11));
        // Created hidden, so the placeholder "( 0 )" is not seen until the console shows this
        // text.
        d.controls.push_back(Text(kFoundAddress, "( 0 )", 614, 266, 20, 8, ui::kHidden));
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

static ui::DialogTemplate IndicatorConsoleTemplate() {
    DialogTemplate d = Dialog(kTemplate, "ДЕКТА 03 - Kalvio", 662, 382, ui::kSystemMenu | ui::kTaskbarButton);
    d.menuId = kMenu;
    d.iconId = kProgramIcon;
    // The panel comes before the cells it surrounds. It ends at 653, 361, and the last cell at 556
    // + 84 = 640, 277 + 74 = 351, so the cells stay inside.
    d.controls.push_back(Group("", 7, 6, 646, 355, kPanel));
    for (int cell = 0; cell < kCellCount; ++cell) AddCell(d, cell);
    // Starts four units below the panel and ends at 381 in a window 382 high; it cannot grow
    // without a taller window.
    d.controls.push_back(Text(kLinkLine, "", 7, 365, 646, 16, ui::kMultiline));
    return d;
}
const DialogRegistration kIndicatorConsoleTemplateRegistration(IndicatorConsoleTemplate);

static ui::MenuTemplate IndicatorConsoleMenu() {
    // No separators: this menu has none, unlike the sensor console's.
    using ui::MenuItem;
    std::vector<MenuItem> commands = {
        {kStart, "Запустить", {}}, {kStop, "Остановить", {}}, {survey::kOpenCommand, "Обзор установки", {}}};
    // The shared items are appended before Exit is added, which keeps Exit the last command.
    for (MenuItem& item : shared_menu::RegistersAndTraffic(kReadRegisters)) commands.push_back(std::move(item));
    commands.push_back({kExit, "Выход", {}});
    std::vector<MenuItem> options = {{kComOptions, "Опции подключения COM", {}},
                                     {kTcpOptions, "Опции подключения TCP/IP", {}},
                                     {kLowerLineOptions, "Опции сети нижнего уровня", {}},
                                     {kDefaults, "Настройки по умолчанию", {}}};
    // The settings file items go in after the defaults, at the end of the options.
    for (MenuItem& item : shared_menu::SettingsFileItems()) options.push_back(std::move(item));
    ui::MenuTemplate m;
    m.id = kMenu;
    // The two lists are moved from here, so nothing may read them after this statement. The popups
    // written out here have id 0; their items carry the commands.
    m.popups = {
        {0, "Команды", std::move(commands)},
        {0, "Конфигурирование", {{kConfigure, "Конфигурирование БИ", {}}}},
        {0, "Подключение", {{kConnect, "Соединить...", {}}, shared_menu::LineScan()}},
        {0, "Опции", std::move(options)},
        {0, "Журнал", shared_menu::JournalItems()},
        shared_menu::HelpPopup(kHelp, kAbout, false),
    };
    return m;
}
const MenuRegistration kIndicatorConsoleMenuRegistration(indicator_console::kMenu, IndicatorConsoleMenu);

}  // namespace kalvio::resources
