#pragma once
#include <string>

#include "model/LiveRecords.h"
#include "ui/DialogModel.h"

// How the indicator console's 21-cell panel shows its entries. Every call only sets
// controls, so the polling worker may make it without waiting for the window.
namespace kalvio::indicator::panel_view {

// Lamp states of a cell.
enum Lamp : int { kLampGrey = 0, kLampGreen = 1, kLampRed = 2 };

void ShowNumber(ui::DialogModel& window, int cell, int id);
// Thresholds and concentration of a live record.
void ShowValues(ui::DialogModel& window, int cell, const model::LiveRecord& record);
// "( n )" beside the new-unit cell; hidden for 0.
void ShowFoundAddress(ui::DialogModel& window, int address);
// Whether `cell` shows one of `entries` configured entries.
bool HoldsEntry(int cell, int entries);
// The cell's number and values back to "0" (the new-unit cell keeps "25").
void ResetTexts(ui::DialogModel& window, int cell);
// Values and their labels shown in the cells that hold one of `entries` entries and
// hidden in the others; an empty panel (no entries) shows them in every cell. The
// new-unit cell always shows them.
void ShowValuesOfEntryCells(ui::DialogModel& window, int entries);
void DrawLamp(ui::DialogModel& window, int cell, int lamp);
// Every cell's number and values greyed while they are old ones, or shown live again.
void MarkStale(ui::DialogModel& window, bool stale);
// The link's state and last failure, in the line under the panel.
void ShowLinkLine(ui::DialogModel& window, const std::string& line);
// The 20 × 20 pixels of the lamp's bitmap that a lamp shows.
ui::Image LampPicture(int lamp);

}  // namespace kalvio::indicator::panel_view
