/*
 * Draws into a row-major vector in which row y starts at y times the width. Block operations cut
 * their rectangle with Clip first and then index the vector directly, while Line and Draw go
 * through SetPixel, which drops points outside the image.
 */
#include "ui/Image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace kalvio::ui {

Image::Image(int width, int height, Rgb fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

Rgb Image::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Image::SetPixel(int x, int y, Rgb color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = color;
}

Rect Image::Clip(Rect rect) const {
    // A rectangle wholly outside collapses to zero size and an inverted one never becomes
    // positive, so callers must cap or test the size.
    rect.left = std::clamp(rect.left, 0, width_);
    rect.right = std::clamp(rect.right, 0, width_);
    rect.top = std::clamp(rect.top, 0, height_);
    rect.bottom = std::clamp(rect.bottom, 0, height_);
    return rect;
}

void Image::Fill(Rect rect, Rgb color) {
    rect = Clip(rect);
    for (int y = rect.top; y < rect.bottom; ++y)
        std::fill_n(pixels_.begin() + static_cast<long>(y) * width_ + rect.left, std::max(rect.Width(), 0), color);
}

void Image::FillHatch(Rect rect, Rgb hatch, Rgb background) {
    rect = Clip(rect);
    for (int y = rect.top; y < rect.bottom; ++y)
        Fill({rect.left, y, rect.right, y + 1}, y % 8 == 7 ? hatch : background);
}

void Image::Line(int x0, int y0, int x1, int y1, Rgb color) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // The error term decides which axis steps; both may step in one pass. From (0, 0) to (3, 1) it
    // starts at 2 and the loop draws (0, 0), (1, 0) and (2, 1).
    int err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        SetPixel(x0, y0, color);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Image::CopyWithin(Rect source, int x, int y) {
    // Only pixels that come from inside the image move; whole rows at a time, in the
    // order that never reads a row already overwritten.
    const int dx = source.left - x, dy = source.top - y;
    const Rect from = Clip(source);
    // Clipped again after the shift, since the target can hang over an edge too. In a
    // 10-pixel-wide image, moving columns 0 to 9 to x -3 gives dx 3: columns 0 to 6 are written
    // from 3 to 9.
    const Rect to = Clip({from.left - dx, from.top - dy, from.right - dx, from.bottom - dy});
    if (to.Width() <= 0 || to.Height() <= 0) return;
    const auto row = [&](int ty) {
        Rgb* target = pixels_.data() + static_cast<std::size_t>(ty) * width_ + to.left;
        const Rgb* origin = pixels_.data() + static_cast<std::size_t>(ty + dy) * width_ + to.left + dx;
        std::memmove(target, origin, static_cast<std::size_t>(to.Width()) * sizeof(Rgb));
    };
    // A negative dy moves the block down, so the bottom row goes first. With dy 0 the overlap lies
    // within a row, which memmove handles.
    if (dy < 0)
        for (int ty = to.bottom - 1; ty >= to.top; --ty) row(ty);
    else
        for (int ty = to.top; ty < to.bottom; ++ty) row(ty);
}

Image Image::CopyOut(Rect source) const {
    Image out(std::max(source.Width(), 0), std::max(source.Height(), 0));
    const Rect inside = Clip(source);
    if (inside.Width() <= 0) return out;
    for (int sy = inside.top; sy < inside.bottom; ++sy) {
        const auto first = pixels_.begin() + static_cast<long>(sy) * width_;
        // The target offset keeps the block's position: with source.left -2, copying starts at
        // column 2 and columns 0 and 1 keep the constructor's white.
        std::copy(first + inside.left, first + inside.right,
                  out.pixels_.begin() + static_cast<long>(sy - source.top) * out.width_ + (inside.left - source.left));
    }
    return out;
}

void Image::Draw(const Image& other, int x, int y) {
    for (int oy = 0; oy < other.height_; ++oy)
        for (int ox = 0; ox < other.width_; ++ox) SetPixel(x + ox, y + oy, other.Pixel(ox, oy));
}

}  // namespace kalvio::ui
