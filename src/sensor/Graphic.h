#pragma once
#include <functional>

#include "ui/Image.h"

namespace kalvio::sensor {

// The concentration strip chart. The whole history lives in an image twice the
// client width, newest sample at the left edge; painting copies the visible block, so
// a repaint costs the same whatever the history holds. The graph keeps no values.
class CGraphic {
public:
    static constexpr kalvio::ui::Rgb kBackground{255, 255, 255};
    static constexpr kalvio::ui::Rgb kHatch{164, 164, 164};
    static constexpr kalvio::ui::Rgb kLevel1Colour{255, 130, 6};
    static constexpr kalvio::ui::Rgb kLevel2Colour{255, 0, 0};
    static constexpr kalvio::ui::Rgb kCurveColour{0, 0, 0};
    // A sunken client edge (2 pixels) and a static edge (1 pixel) on every side.
    static constexpr int kEdge = 3;
    static constexpr unsigned kLargestHigh = 65534;

    CGraphic() = default;
    CGraphic(const CGraphic&) = delete;
    CGraphic& operator=(const CGraphic&) = delete;

    // `rect` is the window rectangle in the parent's client pixels; the client area
    // lies inside the edges. Non-zero on success.
    int Create(kalvio::ui::Rect rect, int id);
    // Needs low < high <= 65534; creates the history image once. Non-zero on success.
    int SetRange(unsigned low, unsigned high);
    // Adds one sample `dx` pixels wide and repaints; returns the previous current value.
    unsigned AddValue(unsigned value, int dx, int level1, int level2);
    // Blanks the visible half of the history; the older half stays for scrolling.
    void Clear();

    // What the window shows: the client-sized block of the history at the view offset.
    kalvio::ui::Image Paint();
    // The whole window: its edges around what Paint shows.
    kalvio::ui::Image PaintWindow();
    // False (not erased) while the erase-suppress flag is set.
    bool EraseBackground() const { return !eraseSuppress_; }
    // Called whenever the graph wants a repaint (after a sample or a clear).
    void SetInvalidateHandler(std::function<void()> handler) { invalidate_ = std::move(handler); }

    int Id() const { return id_; }
    int ClientWidth() const { return windowRect_.Width() - 2 * kEdge; }
    int ClientHeight() const { return windowRect_.Height() - 2 * kEdge; }
    int IsFull() const { return full_; }
    int AccumulatedShift() const { return shift_; }
    int StepCount() const { return steps_; }
    unsigned CurrentValue() const { return current_; }
    int ViewOffset() const { return viewOffset_; }
    void SetViewOffset(int offset) { viewOffset_ = offset; }
    void SuppressNextErase() { eraseSuppress_ = true; }
    const kalvio::ui::Image& History() const { return history_; }

private:
    void DrawStep(int dx);
    // The row of a value: H − trunc(H × r), r the value's share of the range in single precision.
    int RowOf(long value) const;
    void Invalidate();

    int full_ = 0;
    int shift_ = 0;
    bool eraseSuppress_ = false;
    int viewOffset_ = 0;
    unsigned low_ = 0, high_ = 100;
    unsigned current_ = 0;
    int level1_ = 0, level2_ = 0;
    int previous_ = 0;
    kalvio::ui::Rect windowRect_;
    int id_ = 0;
    kalvio::ui::Image history_;
    int steps_ = 0;
    std::function<void()> invalidate_;
};

}  // namespace kalvio::sensor
