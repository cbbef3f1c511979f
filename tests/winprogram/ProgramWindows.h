#pragma once
#include <windows.h>

#include <chrono>
#include <string>

namespace kalvio::test {

// Another program's windows, as a user meets them on the screen: found by their caption,
// their fields read, clicked and double-clicked, their menus picked from, through the
// messages Windows itself delivers for the user's mouse (marshalled across processes).

// The visible top-level window with `caption`, waited for up to `bound`; null if none came.
HWND WaitForWindow(const std::string& caption, std::chrono::milliseconds bound);
// Ends the program that owns `window` at once, as the task manager would.
void EndOwner(HWND window);
// Whether `window` is gone or hidden.
bool WindowGone(HWND window);
// The text a control of `window` shows.
std::string ControlText(HWND window, int id);
// Whether a radio button or check box is checked.
bool Checked(HWND window, int id);
// A left click at the centre of a control; returns once it is on its way.
void ClickControl(HWND window, int id);
// A double-click on the dialog's client area at the centre of a control, as a click on
// a frame or a label reaches the dialog under it.
void DoubleClickOver(HWND window, int id);
// Picks a command from the window's menu bar: false when the bar has no such item or it
// is greyed, as a user could not pick it then.
bool PickMenuCommand(HWND window, int command);

}  // namespace kalvio::test
