#pragma once
// Small shapes the bitmaps are drawn from.
#include <cmath>

#include "ui/Image.h"

namespace kalvio::resources {

// Pixels whose centres lie within `radius` of (cx, cy) take the colour that `shade`
// gives for their offset from the centre and their distance.
template <typename Shade>
void FillDisc(ui::Image& image, double cx, double cy, double radius, Shade shade) {
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d = std::hypot(dx, dy);
            if (d <= radius) image.SetPixel(x, y, shade(dx, dy, d));
        }
}

}  // namespace kalvio::resources
