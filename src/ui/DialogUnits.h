#pragma once
#include "ui/Image.h"

namespace kalvio::ui {

// Dialog units scale with the dialog font: a horizontal unit is a quarter of the font's
// average character width, a vertical unit an eighth of its height.
struct BaseUnits {
    int x = 6;   // average character width, pixels
    int y = 13;  // character height, pixels
    friend bool operator==(BaseUnits, BaseUnits) = default;
};

// Pixels of a dialog-unit rectangle, rounded to nearest like the platform does.
Rect DialogToPixels(BaseUnits units, int x, int y, int width, int height);
int DialogToPixelsX(BaseUnits units, int x);
int DialogToPixelsY(BaseUnits units, int y);

}  // namespace kalvio::ui
