#pragma once
#include <windows.h>

#include <chrono>
#include <string>

namespace kalvio::test {

// Another program's windows as a user finds them on the screen (what is done to them
// goes through NativeUser).

// The visible top-level window with `caption`, waited for up to `bound`; null if none came.
HWND WaitForWindow(const std::string& caption, std::chrono::milliseconds bound);
// The captions of every visible top-level window and where the pointer is: what the
// screen showed when a window that was waited for did not come.
std::string ScreenSeen();
// Whether `window` is gone or hidden.
bool WindowGone(HWND window);
// The text a control of `window` shows.
std::string ControlText(HWND window, int id);
// Whether a radio button or check box is checked.
bool Checked(HWND window, int id);
// The centre of a control in its dialog's client coordinates.
POINT CentreInDialog(HWND window, int id);
// Ends the program that owns `window` at once, as the task manager would.
void EndOwner(HWND window);

}  // namespace kalvio::test
