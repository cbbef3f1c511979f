/*
 * Turns a cell number into the ids of its controls through Cell() and sets their text, picture,
 * visibility or enabled state. Nothing is remembered between calls, so what the panel shows
 * depends on the order in which the callers reset, fill and hide it. HoldsEntry() is the one rule
 * for which cells are in use, and ShowValuesOfEntryCells() applies it to the whole panel.
 */
#include "indicator/PanelView.h"

#include <string>

#include "model/ConcentrationText.h"
#include "model/IndicatorMap.h"
#include "resources/Resources.h"
#include "resources/ids/IndicatorConsoleIds.h"
#include "resources/ids/SharedIds.h"

namespace kalvio::indicator::panel_view {

namespace ids = kalvio::ids;
using ids::indicator_console::Cell;
using model::indicator::kNewUnitCell;

namespace {

constexpr int kLampPixels = 20;

void ShowValueTexts(ui::DialogModel& window, int cell, bool visible) {
    const auto c = Cell(cell);
    for (int id : {c.threshold1, c.threshold2, c.concentration, c.threshold1Label, c.threshold2Label,
                   c.concentrationLabel, c.unitLabel})
        window.Show(id, visible);
}

}  // namespace

void ShowNumber(ui::DialogModel& window, int cell, int id) { window.SetText(Cell(cell).number, std::to_string(id)); }

void ShowValues(ui::DialogModel& window, int cell, const model::LiveRecord& record) {
    const auto c = Cell(cell);
    window.SetText(c.threshold1, std::to_string(record.threshold1));
    window.SetText(c.threshold2, std::to_string(record.threshold2));
    window.SetText(c.concentration, model::RecordConcentrationText(record.concentration));
}

// For 0 the control is hidden but keeps its old text; any other address replaces the text before
// the control is shown.
void ShowFoundAddress(ui::DialogModel& window, int address) {
    if (address != 0) window.SetText(ids::indicator_console::kFoundAddress, "( " + std::to_string(address) + " )");
    window.Show(ids::indicator_console::kFoundAddress, address != 0);
}

// The new-unit cell takes one entry, hence the minus one: with 3 entries, cells 0 and 1 and the
// new-unit cell hold them; with 1 entry, just the new-unit cell.
bool HoldsEntry(int cell, int entries) { return entries > 0 && (cell == kNewUnitCell || cell < entries - 1); }

void ResetTexts(ui::DialogModel& window, int cell) {
    const auto c = Cell(cell);
    if (cell != kNewUnitCell) window.SetText(c.number, "0");
    for (int id : {c.threshold1, c.threshold2, c.concentration}) window.SetText(id, "0");
}

void ShowValuesOfEntryCells(ui::DialogModel& window, int entries) {
    for (int cell = 0; cell < kNewUnitCell; ++cell)
        ShowValueTexts(window, cell, entries == 0 || HoldsEntry(cell, entries));
}

// Any value other than green or red gives the grey lamp.
ui::Image LampPicture(int lamp) {
    const int bitmap = lamp == kLampGreen ? ids::kGreenLampBitmap
                       : lamp == kLampRed ? ids::kRedLampBitmap
                                          : ids::kGreyLampBitmap;
    return resources::BitmapById(bitmap).CopyOut({0, 0, kLampPixels, kLampPixels});
}

void DrawLamp(ui::DialogModel& window, int cell, int lamp) { window.SetImage(Cell(cell).lamp, LampPicture(lamp)); }

void MarkStale(ui::DialogModel& window, bool stale) {
    for (int cell = 0; cell < model::indicator::kCellCount; ++cell) {
        const auto c = Cell(cell);
        for (int id : {c.number, c.threshold1, c.threshold2, c.concentration}) window.Enable(id, !stale);
    }
}

void ShowLinkLine(ui::DialogModel& window, const std::string& line) {
    window.SetText(ids::indicator_console::kLinkLine, line);
}

}  // namespace kalvio::indicator::panel_view
