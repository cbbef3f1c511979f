#pragma once
#include "model/LiveRecords.h"
#include "platform/ui/DialogModel.h"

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
// Hides the values and their labels of cells `first`..19; the new-unit cell stays.
void HideUnusedCells(ui::DialogModel& window, int first);
// Every number and value back to "0" (the new-unit cell keeps "25"), everything shown.
void ResetTexts(ui::DialogModel& window);
void DrawLamp(ui::DialogModel& window, int cell, int lamp);
// The 20 × 20 pixels of the lamp's bitmap that a lamp shows.
ui::Image LampPicture(int lamp);

}  // namespace kalvio::indicator::panel_view
