/*
 * Paints the model's images into controls through GDI, sizes those controls and turns images into
 * icons. Painting and icon making both convert the pixels with DibPixels and describe them with
 * TopDown32. ImageControlRect and PaintImageControl take the same PictureScale, so the room given
 * to a control matches what is drawn in it.
 */
#include "platform/win32ui/ImagePaint.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kalvio::win32ui {
namespace {

BITMAPINFO TopDown32(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height means the first row is the top one; a positive height would show the image
    // upside down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// Blue, green, red, unused: a 32-bit DIB's pixels.
std::vector<std::uint32_t> DibPixels(const ui::Image& image) {
    std::vector<std::uint32_t> out;
    out.reserve(image.Pixels().size());
    for (const ui::Rgb& p : image.Pixels())
        out.push_back(0xFF000000u | (std::uint32_t{p.r} << 16) | (std::uint32_t{p.g} << 8) | p.b);
    return out;
}

// A bitmap resource fills the control it was drawn for: on a screen of twice the
// resolution its dialog units give it twice the pixels, so it is drawn twice as large,
// pixel for pixel, to stay sharp and in proportion with the text around it.
int PictureScale(const ui::ControlState& state) {
    const ui::Image& image = state.image;
    if (state.kind != ui::ControlKind::Picture || image.Empty()) return 1;
    // Rounded to the nearest whole factor: a 32-pixel image in a 48-pixel control gives (96 + 32)
    // / 64 = 2, in a 47-pixel one 1. The smaller of the two directions wins, and never less than
    // 1.
    const int across = (2 * state.rect.Width() + image.Width()) / (2 * image.Width());
    const int down = (2 * state.rect.Height() + image.Height()) / (2 * image.Height());
    return std::max(1, std::min(across, down));
}

}  // namespace

void PaintImageControl(HDC dc, const RECT& area, const ui::ControlState& state) {
    const ui::Image& image = state.image;
    // Saved because the clipping below would otherwise keep later drawing on this DC out of the
    // image's area.
    const int saved = SaveDC(dc);
    if (!image.Empty()) {
        const BITMAPINFO info = TopDown32(image.Width(), image.Height());
        const std::vector<std::uint32_t> pixels = DibPixels(image);
        const int scale = PictureScale(state);
        // Enlarging repeats whole pixels without blending them.
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchDIBits(dc, area.left, area.top, image.Width() * scale, image.Height() * scale, 0, 0, image.Width(),
                      image.Height(), pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
        // Only the rest is cleared, so a graph redrawn at every poll does not flicker.
        ExcludeClipRect(dc, area.left, area.top, area.left + image.Width() * scale, area.top + image.Height() * scale);
    }
    // With no image nothing was excluded, so this clears the whole area; the frame has to come
    // after it or it would be painted over.
    FillRect(dc, &area, GetSysColorBrush(COLOR_3DFACE));
    if (image.Empty() && state.kind == ui::ControlKind::BlackFrame)
        FrameRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RestoreDC(dc, saved);
}

// Grows the rectangle to the right and downwards, never shrinking it, until the scaled image fits.
// A 32 by 32 picture in a 50 by 50 control is scaled by 2, so the control becomes 64 by 64.
ui::Rect ImageControlRect(const ui::ControlState& state) {
    ui::Rect rect = state.rect;
    if (state.kind != ui::ControlKind::Picture && state.kind != ui::ControlKind::BlackFrame) return rect;
    const int scale = PictureScale(state);
    rect.right = rect.left + std::max(rect.Width(), state.image.Width() * scale);
    rect.bottom = rect.top + std::max(rect.Height(), state.image.Height() * scale);
    return rect;
}

// The sizes count as well as the pixels: a 2 by 8 and a 4 by 4 image of one colour hold equal
// pixel lists.
bool SameImage(const ui::Image& a, const ui::Image& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() && a.Pixels() == b.Pixels();
}

// Stretches the image to a square of `size` pixels, whatever its proportions. The caller owns the
// icon and must destroy it; an empty image or a size of zero or less gives null.
HICON CreateIconFrom(const ui::Image& image, int size) {
    if (image.Empty() || size <= 0) return nullptr;
    HDC screen = GetDC(nullptr);
    const BITMAPINFO colourInfo = TopDown32(size, size);
    void* bits = nullptr;
    HBITMAP colour = CreateDIBSection(screen, &colourInfo, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ previous = SelectObject(memory, colour);
    const BITMAPINFO imageInfo = TopDown32(image.Width(), image.Height());
    const std::vector<std::uint32_t> pixels = DibPixels(image);
    // Averages neighbouring pixels, so an image made smaller keeps its detail better than by
    // dropping rows and columns.
    SetStretchBltMode(memory, HALFTONE);
    StretchDIBits(memory, 0, 0, size, size, 0, 0, image.Width(), image.Height(), pixels.data(), &imageInfo,
                  DIB_RGB_COLORS, SRCCOPY);
    // GDI may batch its drawing; it has to be finished before the bitmap's memory is touched
    // directly.
    GdiFlush();
    // Opaque throughout: the model's images have no transparency.
    auto* out = static_cast<std::uint32_t*>(bits);
    for (int i = 0; i < size * size; ++i) out[i] |= 0xFF000000u;
    SelectObject(memory, previous);
    DeleteDC(memory);
    HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
    HDC maskDc = CreateCompatibleDC(screen);
    HGDIOBJ maskPrevious = SelectObject(maskDc, mask);
    // Zero bits in the mask mean that the colour bitmap shows; CreateBitmap without data leaves
    // them undefined.
    PatBlt(maskDc, 0, 0, size, size, BLACKNESS);
    SelectObject(maskDc, maskPrevious);
    DeleteDC(maskDc);
    ReleaseDC(nullptr, screen);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so these are still ours to delete.
    DeleteObject(mask);
    DeleteObject(colour);
    return icon;
}

}  // namespace kalvio::win32ui
