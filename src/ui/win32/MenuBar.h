#pragma once
#include <windows.h>

#include <vector>

#include "ui/DialogModel.h"

namespace kalvio::win32ui {

// The model's menu as a window menu bar: popups, nested popups, separators and command
// items; null when the model has no menu. The window owns it once attached.
HMENU CreateMenuBar(const ui::MenuTemplate& menu);

// Greys or ungreys every command item as the model says.
void ApplyMenuGreying(HMENU bar, const ui::DialogModel& model);

// Adds the model's system-menu items that `window`'s system menu lacks yet, after a
// separator, as the window's own menu items.
void AppendSystemMenuItems(HWND window, const std::vector<ui::MenuItem>& items);

// The model's system-menu item that a WM_SYSCOMMAND request stands for, or 0: the
// system keeps the low four bits of a request for itself.
int SystemMenuCommand(const std::vector<ui::MenuItem>& items, WPARAM request);

}  // namespace kalvio::win32ui
