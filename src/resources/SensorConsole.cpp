// The sensor console: template 130 and its menu 146.
#include <string>

#include "resources/Registration.h"
#include "resources/TemplateParts.h"
#include "resources/ids/BumpTestIds.h"
#include "resources/ids/SensorConsoleIds.h"
#include "resources/ids/SharedIds.h"
#include "resources/SharedMenu.h"

namespace kalvio::resources {
using namespace parts;
using namespace ids;
using namespace ids::sensor_console;

namespace {

// Graph placeholder; the axis labels are placed around it as the console will move them.
constexpr int kGraphLeft = 33, kGraphTop = 127, kGraphWidth = 394, kGraphHeight = 128;
// Builds the sensor console's window and menu. The template builder sets the menu and icon ids,
// then three helpers append controls from top to bottom: readings and state, graph with its axis
// labels, legend with the message lines. The menu builder joins console commands with item groups
// from shared_menu. Both builders are registered for the resource table, and the window finds its
// menu through the common id kMenu.
constexpr int kGraphBottom = kGraphTop + kGraphHeight;
// AddGraph uses these sizes both to place the axis labels and to size them, so a change here moves
// and resizes them together.
constexpr int kTimeLabelWidth = 14, kValueLabelWidth = 12, kLabelHeight = 8;

// Left group: thresholds and concentration with their unit. Right group: the converter codes, each
// in hex and decimal. Values start at "0" and have ids, while captions and units have none.
void AddReadings(DialogTemplate& d) {
    const std::string unit = "(%  НКПР)";
    d.controls.push_back(Group("", 33, 9, 145, 60));
    d.controls.push_back(Label("Порог 1", 43, 20, 54));
    d.controls.push_back(Label("Порог 2", 43, 34, 54));
    d.controls.push_back(Label("Концентрация ", 43, 49, 54));
    for (int y : {19, 34, 49}) d.controls.push_back(Label(unit, 99, y, 40));
    d.controls.push_back(Text(kThreshold1Field, "0", 143, 19, 31));
    d.controls.push_back(Text(kThreshold2Field, "0", 143, 34, 25));
    d.controls.push_back(Text(kConcentrationField, "0", 143, 49, 25));

    d.controls.push_back(Group("", 189, 9, 240, 60));
    d.controls.push_back(Label("Код АЦП (1 канал)", 203, 19, 72));
    d.controls.push_back(Label("Код АЦП (2 канал)", 203, 34, 72));
    d.controls.push_back(Label("Код ЦАП", 203, 49, 72));
    for (int y : {19, 34, 49}) {
        d.controls.push_back(Label("(hex)", 278, y, 20));
        d.controls.push_back(Label("(dec)", 349, y, 22));
    }
    // Parallel arrays: index i picks one quantity's two fields and its row. With i = 2 the DAC
    // code goes to y 49, hex at x 299 and decimal at 373, so the three must keep the same order.
    const int hexIds[] = {kAdc1HexField, kAdc2HexField, kDacHexField},
              decIds[] = {kAdc1DecField, kAdc2DecField, kDacDecField}, rows[] = {19, 34, 49};
    for (int i = 0; i < 3; ++i) {
        d.controls.push_back(Text(hexIds[i], "0", 299, rows[i], 40));
        d.controls.push_back(Text(decIds[i], "0", 373, rows[i], 40));
    }

    d.controls.push_back(Group("Состояние ", 33, 76, 395, 40));
    d.controls.push_back(Text(kStateLine, "", 43, 89, 370, 23, ui::kMultiline));
}

void AddGraph(DialogTemplate& d) {
    d.controls.push_back(Frame(kGraphPlaceholder, kGraphLeft, kGraphTop, kGraphWidth, kGraphHeight));
    d.controls.push_back(Label("(%  НКПР)", kGraphLeft, kGraphTop - 9, 40));
    d.controls.push_back(Label("время,  сек", kGraphLeft + kGraphWidth - 44, kGraphTop - 9, 44, 8, ui::kRight));
    // 33 - 12 - 4 = 17, so the value labels end at 29, 4 units left of the graph.
    const int valueLeft = kGraphLeft - kValueLabelWidth - 4;
    // Half a label height is taken off to centre the zero on the bottom edge: 255 - 4 = 251.
    d.controls.push_back(Text(kZeroLabel, "0", kGraphLeft - kTimeLabelWidth - 4, kGraphBottom - kLabelHeight / 2,
                              kTimeLabelWidth, kLabelHeight, ui::kRight));
    for (int j = 0; j < 5; ++j) {
        // Multiplying before dividing keeps rounding from adding up. For j = 0 the top is 255 - 25
        // - 4 = 226, labelled 10; for j = 4 it is 255 - 128 - 4 = 123, labelled 50, level with the
        // graph's top edge.
        const int top = kGraphBottom - kGraphHeight * (j + 1) / 5 - kLabelHeight / 2;
        d.controls.push_back(Text(kValueLabels[j], std::to_string(10 * (j + 1)), valueLeft, top, kValueLabelWidth,
                                  kLabelHeight, ui::kRight));
    }
    for (int i = 0; i < 24; ++i) {
        // Spreads 24 labels across the width: i = 0 gives 33 + 16 - 1 = 48 and i = 23 gives 426.
        // Steps are at least 16 units, so labels 14 wide do not overlap.
        const int left = kGraphLeft + kGraphWidth * (i + 1) / 24 - 1;
        d.controls.push_back(
            Text(kTimeLabels[i], std::to_string(i + 1), left, kGraphBottom + 4, kTimeLabelWidth, kLabelHeight));
    }
    // Starts hidden, in the gap between the time labels, which end at 267, and the legend at 280.
    d.controls.push_back(Control(kGraphScrollBar, ControlKind::ScrollBar, "", 33, 268, 396, 8, ui::kHidden));
}

void AddLegend(DialogTemplate& d) {
    // Each stroke bitmap is 31 x 18 pixels, about 21 x 11 dialog units.
    d.controls.push_back(Picture(kConcentrationLegendBitmap, 40, 280, 21, 11));
    d.controls.push_back(Label("Концентрация", 64, 280, 54));
    d.controls.push_back(Picture(kThreshold1LegendBitmap, 143, 280, 21, 11));
    d.controls.push_back(Label("Порог 1", 169, 280, 32));
    d.controls.push_back(Picture(kThreshold2LegendBitmap, 232, 280, 21, 11));
    d.controls.push_back(Label("Порог 2 ", 256, 280, 34));
    d.controls.push_back(Button(kZeroButton, "Корректировка нуля", 347, 280, 82, 14));
    d.controls.push_back(Text(kLinkLine, "", 33, 296, 396, 18, ui::kMultiline));
    // Below the link line, in a row the window grows by.
    d.controls.push_back(Text(kCalibrationLine, "", 33, 315, 396));
}

}  // namespace

static ui::DialogTemplate SensorConsoleTemplate() {
    DialogTemplate d = Dialog(kTemplate, "ДЕКТА 05 / БС-К4 - Kalvio 1.1.4", 459, 326);
    // Must equal the id the menu is registered under below, or the lookup yields an empty menu.
    d.menuId = kMenu;
    d.iconId = kProgramIcon;
    AddReadings(d);
    AddGraph(d);
    AddLegend(d);
    return d;
}
const DialogRegistration kSensorConsoleTemplateRegistration(SensorConsoleTemplate);

static ui::MenuTemplate SensorConsoleMenu() {
    using ui::MenuItem;
    // A default-constructed item serves as the separator and is copied wherever one is needed.
    const MenuItem separator{};
    std::vector<MenuItem> commands = {{kStart, "Запустить", {}},      {kStop, "Остановить", {}}, separator,
                                      {kConnect, "Соединить...", {}}, shared_menu::LineScan(),   separator};
    // The loop keeps the returned temporary vector alive, so its items can be moved out.
    for (MenuItem& item : shared_menu::RegistersAndTraffic(kReadRegisters)) commands.push_back(std::move(item));
    commands.insert(commands.end(), {separator, {kExit, "Выход", {}}});
    std::vector<MenuItem> options = {{kWriteOptions, "Запись настроек", {}}, separator};
    for (MenuItem& item : shared_menu::SettingsFileItems()) options.push_back(std::move(item));
    std::vector<MenuItem> log = shared_menu::JournalItems();
    log.insert(log.end(), {separator, {kSaveGraph, "Сохранить график...", {}}});
    ui::MenuTemplate m;
    m.id = kMenu;
    // The popups appear in this order. The three lists built above are moved from here and must
    // not be used afterwards.
    m.popups = {
        {0, "Команды", std::move(commands)},
        {0,
         "Настройка",
         {{kThresholds, "Установление порогов", {}},
          {kAdcCalibration, "Калибровка АЦП", {}},
          {kDacCalibration, "Калибровка ЦАП", {}},
          {kDacTest, "Тест ЦАП", {}},
          {kOutputTest, "Тест дискретных выходов", {}},
          {ids::bump_test::kOpenCommand, "Проверка газом...", {}},
          separator,
          {kPassword, "Пароль", {}}}},
        {0, "Опции", std::move(options)},
        {0, "Журнал", std::move(log)},
        shared_menu::HelpPopup(kHelp, kAbout, true),
    };
    return m;
}
// The table files menus under the id passed here, not under m.id, so the two are kept equal.
const MenuRegistration kSensorConsoleMenuRegistration(sensor_console::kMenu, SensorConsoleMenu);

}  // namespace kalvio::resources
