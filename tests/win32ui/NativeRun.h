#pragma once
#include <windows.h>

#include <functional>

#include "ui/Dialog.h"

namespace kalvio::test {

// Runs `dialog` in a native window of the installed Win32Backend while `user` acts on
// another thread; a user who leaves the window open fails the test instead of hanging it.
int RunNative(ui::Dialog& dialog, const std::function<void(HWND)>& user);

}  // namespace kalvio::test
