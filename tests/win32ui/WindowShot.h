#pragma once
#include <windows.h>

#include "ui/Image.h"

namespace kalvio::test {

// What the screen shows of `window` (frame and caption included), once it has painted.
// From any thread: the window's own thread paints it on request.
ui::Image WindowShot(HWND window);

}  // namespace kalvio::test
