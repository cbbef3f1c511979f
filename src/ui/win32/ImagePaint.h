#pragma once
#include <windows.h>

#include "ui/ControlState.h"

namespace kalvio::win32ui {

// A picture, a lamp frame or an area the model paints, drawn from the model's image into
// the control's `area`: the image at the top-left corner (a bitmap scaled with the
// screen's resolution, an image made to the control's pixels as it is), or a black
// frame when the control is a frame without an image.
void PaintImageControl(HDC dc, const RECT& area, const ui::ControlState& state);

// The rectangle such a control takes: a picture shows whole, as the system shows a
// bitmap larger than its control.
ui::Rect ImageControlRect(const ui::ControlState& state);

bool SameImage(const ui::Image& a, const ui::Image& b);

// The model's icon as a window icon of `size` pixels square; null for an empty image.
// The caller destroys it.
HICON CreateIconFrom(const ui::Image& image, int size);

}  // namespace kalvio::win32ui
