// "Тренды" (193): the concentration of units over a period, read from the readings logs.
#include "resources/Registration.h"
#include "resources/TemplateParts.h"
#include "resources/ids/TrendsIds.h"

namespace kalvio::resources {
using namespace parts;
using namespace ids;

// Builds the trends window from top to bottom: unit and period, folder, status, the plot with its
// list and axis labels, then the scroll bar, two text lines and the buttons. The positions are
// plain numbers that depend on one another, so moving or resizing the plot means changing its
// labels and scroll bar too. The registration object at the end takes the function itself.
static ui::DialogTemplate TrendsTemplate() {
    DialogTemplate d = Dialog(trends_window::kTemplate, "Тренды - Kalvio", 600, 320);
    // Labels sit 2 units lower than the fields, so that an 8-high label and a 12-high field share
    // a centre: 10 + 4 = 8 + 6 = 14.
    d.controls.push_back(Label("Прибор", 8, 10, 30));
    d.controls.push_back(Control(trends_window::kUnit, ControlKind::ComboList, "", 40, 8, 160, 12));
    d.controls.push_back(Label("с", 206, 10, 8));
    d.controls.push_back(Edit(trends_window::kFrom, 216, 8, 56));
    d.controls.push_back(Label("по", 278, 10, 12));
    d.controls.push_back(Edit(trends_window::kTo, 292, 8, 56));
    d.controls.push_back(Button(trends_window::kAdd, "Добавить", 360, 7, 50, 14));
    d.controls.push_back(Button(trends_window::kRemove, "Убрать", 414, 7, 50, 14));
    d.controls.push_back(DefaultButton(trends_window::kShow, "Показать", 542, 7, 50, 14));
    d.controls.push_back(Label("Папка", 8, 26, 30));
    d.controls.push_back(Text(trends_window::kFolder, "", 40, 25, 440, 10, ui::kSunken));
    d.controls.push_back(Button(trends_window::kChooseFolder, "Папка...", 486, 23, 50, 14));
    d.controls.push_back(Text(trends_window::kStatus, "", 8, 42, 584));
    d.controls.push_back(Frame(trends_window::kPlot, 40, 54, 416, 190));
    d.controls.push_back(Control(trends_window::kChosen, ControlKind::ListView, "", 462, 54, 130, 190));
    // Rows 44 apart, from y 54 to 230, stay within the plot's 54 to 244; the right-aligned text
    // ends at 4 + 32 = 36, just short of the plot at 40.
    for (int i = 0; i < trends_window::kValueLabelCount; ++i)
        d.controls.push_back(Text(trends_window::kValueLabels[i], "", 4, 54 + i * 44, 32, 8, ui::kRight));
    // The step is the plot's width over the label count, 416 / 8 = 52, so another count needs
    // another step; 40-wide labels leave gaps of 12.
    for (int i = 0; i < trends_window::kTimeLabelCount; ++i)
        d.controls.push_back(Text(trends_window::kTimeLabels[i], "", 40 + i * 52, 247, 40, 8, ui::kCenter));
    d.controls.push_back(Control(trends_window::kScroll, ControlKind::ScrollBar, "", 40, 258, 416, 8));
    d.controls.push_back(Text(trends_window::kCursor, "", 40, 270, 552));
    d.controls.push_back(Text(trends_window::kLegend, "", 40, 281, 552));
    d.controls.push_back(Button(trends_window::kZoomIn, "Крупнее", 40, 298, 50, 14));
    d.controls.push_back(Button(trends_window::kZoomOut, "Мельче", 96, 298, 50, 14));
    d.controls.push_back(Button(trends_window::kWholePeriod, "Весь период", 152, 298, 60, 14));
    d.controls.push_back(Button(trends_window::kExportPng, "Сохранить PNG", 290, 298, 66, 14));
    d.controls.push_back(Button(trends_window::kExportCsv, "Экспорт CSV", 362, 298, 60, 14));
    d.controls.push_back(Button(kCancel, "Закрыть", 542, 298, 50, 14));
    return d;
}
const DialogRegistration kTrendsTemplateRegistration(TrendsTemplate);

}  // namespace kalvio::resources
