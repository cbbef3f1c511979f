/*
 * Keeps the concentration curve as an image twice the client width, with the newest sample at the
 * left edge. AddValue clamps and stores a sample, DrawStep shifts the image right and draws the
 * new strip, and Invalidate lets the owner fetch the view through Paint or PaintWindow. Create has
 * to precede SetRange, which allocates the image; until then no step is drawn.
 */
#include "sensor/Graphic.h"

#include <algorithm>

using kalvio::ui::Image;
using kalvio::ui::Rect;
using kalvio::ui::Rgb;

namespace kalvio::sensor {

int CGraphic::Create(Rect rect, int id) {
    windowRect_ = rect;
    id_ = id;
    return ClientWidth() > 0 && ClientHeight() > 0 ? 1 : 0;
}

int CGraphic::SetRange(unsigned low, unsigned high) {
    // A refused range returns 0 and leaves the previous one in force; low < high also keeps the
    // divisor in RowOf above zero.
    if (low > kLargestHigh || high > kLargestHigh || low >= high) return 0;
    low_ = low;
    high_ = high;
    const int w = ClientWidth(), h = ClientHeight();
    // The image is made once; a later range changes the scale of new strips and leaves drawn ones
    // alone.
    if (history_.Empty() && w > 0 && h > 0) {
        history_ = Image(2 * w, h, kBackground);
        history_.FillHatch({0, 0, 2 * w, h}, kHatch, kBackground);
    }
    return 1;
}

unsigned CGraphic::AddValue(unsigned value, int dx, int level1, int level2) {
    if (value > high_) value = high_;
    if (value < low_) value = low_;
    level1_ = level1;
    level2_ = level2;
    const unsigned previousCurrent = current_;
    current_ = value;
    DrawStep(dx);
    Invalidate();
    return previousCurrent;
}

int CGraphic::RowOf(long value) const {
    // The subtraction is signed, so a level below low_ does not wrap. With range 0..100 and height
    // 200, value 25 gives share 0.25 and row 150.
    const float share = static_cast<float>(value - static_cast<long>(low_)) / static_cast<float>(high_ - low_);
    const int h = ClientHeight();
    return h - static_cast<int>(static_cast<float>(h) * share);
}

void CGraphic::DrawStep(int dx) {
    ++steps_;
    shift_ += dx;
    const int w = ClientWidth(), h = ClientHeight();
    if (history_.Empty()) return;
    // The shift must come before the strip is hatched, or the last sample's strip would be lost.
    history_.CopyWithin({0, 0, 2 * w, h}, dx, 0);
    // The threshold lines run across the whole image once, then only across each new
    // strip, so a changed threshold shows as a step that travels right.
    const int lineEnd = steps_ == 1 ? 2 * w : dx;
    history_.FillHatch({0, 0, dx, h}, kHatch, kBackground);
    const int row1 = RowOf(level1_), row2 = RowOf(level2_);
    history_.Fill({0, row1, lineEnd, row1 + 1}, kLevel1Colour);
    history_.Fill({0, row2, lineEnd, row2 + 1}, kLevel2Colour);
    // Drawn last, so the curve lies over the threshold lines. It joins the new value at x = 0 to
    // the previous one at x = dx, where the shifted curve begins.
    history_.Line(0, RowOf(current_), dx, RowOf(previous_), kCurveColour);
    previous_ = static_cast<int>(current_);
    // With a width of 480 and steps of 5, the 97th sample makes this true (485 > 480).
    if (shift_ > w) full_ = 1;
}

void CGraphic::Clear() {
    if (!history_.Empty()) history_.FillHatch({0, 0, ClientWidth(), ClientHeight()}, kHatch, kBackground);
    Invalidate();
}

Image CGraphic::Paint() {
    // The max guards against a negative client size when the window is smaller than its edges.
    Image view = history_.Empty() ? Image(std::max(ClientWidth(), 0), std::max(ClientHeight(), 0), kBackground)
                                  : history_.CopyOut({viewOffset_, 0, viewOffset_ + ClientWidth(), ClientHeight()});
    eraseSuppress_ = false;
    return view;
}

Image CGraphic::PaintWindow() {
    // A static edge and a sunken client edge around the client block, as the platform
    // draws them: dark at the top and left, light at the bottom and right.
    const Rect window = windowRect_;
    Image framed(window.Width(), window.Height(), kBackground);
    constexpr Rgb kShades[kEdge][2] = {
        {{160, 160, 160}, {255, 255, 255}},
        {{160, 160, 160}, {255, 255, 255}},
        {{105, 105, 105}, {227, 227, 227}},
    };
    for (int i = 0; i < kEdge; ++i) {
        const int right = window.Width() - 1 - i, bottom = window.Height() - 1 - i;
        // Each pass draws one ring further in. The light fills follow the dark ones and so own the
        // top right and bottom left corners.
        framed.Fill({i, i, right + 1, i + 1}, kShades[i][0]);
        framed.Fill({i, i, i + 1, bottom + 1}, kShades[i][0]);
        framed.Fill({i, bottom, right + 1, bottom + 1}, kShades[i][1]);
        framed.Fill({right, i, right + 1, bottom + 1}, kShades[i][1]);
    }
    framed.Draw(Paint(), kEdge, kEdge);
    return framed;
}

void CGraphic::Invalidate() {
    if (invalidate_) invalidate_();
}

}  // namespace kalvio::sensor
