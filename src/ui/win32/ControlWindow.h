#pragma once
#include <windows.h>

#include <string>

#include "ui/ControlState.h"

namespace kalvio::win32ui {

// The window class and styles a control kind is made of.
struct ControlClass {
    const wchar_t* name;
    DWORD style;
    DWORD exStyle;
};
ControlClass ControlClassOf(ui::ControlKind kind, unsigned flags);

// Makes a control at run time, as the template would have made it.
HWND CreateControl(HWND dialog, const ui::ControlState& state, HFONT font);

// Brings a control's window in line with its state: text, checks, items, rows, range,
// place, enabled, shown. Sets only what differs, so the caret and scroll positions of
// an unchanged control stay where the user left them.
// `shown` is what was applied last (null for a control the template has just made, which
// stands where the template put it).
void ApplyControlState(HWND control, const ui::ControlState& state, const ui::ControlState* shown);

// What the user left in a control: an edit's or combo box's text.
std::string WindowText(HWND control);

}  // namespace kalvio::win32ui
