/*
 * Scales dialog units to pixels with a 64-bit multiply and divide that rounds halves away from
 * zero.
 */
#include "ui/DialogUnits.h"

namespace kalvio::ui {
namespace {
int MulDivRounded(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}
}  // namespace

int DialogToPixelsX(BaseUnits units, int x) { return MulDivRounded(x, units.x, 4); }
int DialogToPixelsY(BaseUnits units, int y) { return MulDivRounded(y, units.y, 8); }

Rect DialogToPixels(BaseUnits units, int x, int y, int width, int height) {
    const int left = DialogToPixelsX(units, x), top = DialogToPixelsY(units, y);
    // Sizes are rounded on their own, not as edges: with units.x 6, x 1 and width 1 give left 2,
    // right 4.
    return {left, top, left + DialogToPixelsX(units, width), top + DialogToPixelsY(units, height)};
}

}  // namespace kalvio::ui
