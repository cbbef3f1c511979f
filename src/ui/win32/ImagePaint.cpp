#include "ui/win32/ImagePaint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kalvio::win32ui {
namespace {

BITMAPINFO TopDown32(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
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

// The screen's resolution against the 96 dots an inch the program's bitmaps are drawn for.
double ResolutionScale() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 96 ? dpi / 96.0 : 1.0;
}

// How many times its pixels an image is drawn. A bitmap (a picture, a lamp, a legend
// stroke) grows with the resolution, as the dialog units and the text around it do; an
// image the model made to its control's pixels (a graph) fills the control as it is.
double ImageScale(const ui::ControlState& state) {
    const ui::Image& image = state.image;
    if (image.Empty() || (state.kind != ui::ControlKind::Picture && state.kind != ui::ControlKind::BlackFrame))
        return 1.0;
    const bool madeToSize = state.kind == ui::ControlKind::BlackFrame && image.Width() >= state.rect.Width() &&
                            image.Height() >= state.rect.Height();
    return madeToSize ? 1.0 : ResolutionScale();
}

// The image's size on the screen.
SIZE ShownSize(const ui::ControlState& state) {
    const double scale = ImageScale(state);
    return {static_cast<LONG>(std::lround(state.image.Width() * scale)),
            static_cast<LONG>(std::lround(state.image.Height() * scale))};
}

}  // namespace

void PaintImageControl(HDC dc, const RECT& area, const ui::ControlState& state) {
    const ui::Image& image = state.image;
    const int saved = SaveDC(dc);
    if (!image.Empty()) {
        const BITMAPINFO info = TopDown32(image.Width(), image.Height());
        const std::vector<std::uint32_t> pixels = DibPixels(image);
        const SIZE shown = ShownSize(state);
        // Pixel for pixel where the size is a whole multiple; smoothed in between.
        const bool whole = shown.cx % image.Width() == 0 && shown.cy % image.Height() == 0;
        SetStretchBltMode(dc, whole ? COLORONCOLOR : HALFTONE);
        SetBrushOrgEx(dc, 0, 0, nullptr);
        StretchDIBits(dc, area.left, area.top, shown.cx, shown.cy, 0, 0, image.Width(), image.Height(), pixels.data(),
                      &info, DIB_RGB_COLORS, SRCCOPY);
        // Only the rest is cleared, so a graph redrawn at every poll does not flicker.
        ExcludeClipRect(dc, area.left, area.top, area.left + shown.cx, area.top + shown.cy);
    }
    FillRect(dc, &area, GetSysColorBrush(COLOR_3DFACE));
    if (image.Empty() && state.kind == ui::ControlKind::BlackFrame)
        FrameRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RestoreDC(dc, saved);
}

ui::Rect ImageControlRect(const ui::ControlState& state) {
    ui::Rect rect = state.rect;
    if (state.kind != ui::ControlKind::Picture && state.kind != ui::ControlKind::BlackFrame) return rect;
    const SIZE shown = ShownSize(state);
    rect.right = rect.left + std::max(rect.Width(), static_cast<int>(shown.cx));
    rect.bottom = rect.top + std::max(rect.Height(), static_cast<int>(shown.cy));
    return rect;
}

bool SameImage(const ui::Image& a, const ui::Image& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() && a.Pixels() == b.Pixels();
}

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
    SetStretchBltMode(memory, HALFTONE);
    StretchDIBits(memory, 0, 0, size, size, 0, 0, image.Width(), image.Height(), pixels.data(), &imageInfo,
                  DIB_RGB_COLORS, SRCCOPY);
    GdiFlush();
    // Opaque throughout: the model's images have no transparency.
    auto* out = static_cast<std::uint32_t*>(bits);
    for (int i = 0; i < size * size; ++i) out[i] |= 0xFF000000u;
    SelectObject(memory, previous);
    DeleteDC(memory);
    HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
    HDC maskDc = CreateCompatibleDC(screen);
    HGDIOBJ maskPrevious = SelectObject(maskDc, mask);
    PatBlt(maskDc, 0, 0, size, size, BLACKNESS);
    SelectObject(maskDc, maskPrevious);
    DeleteDC(maskDc);
    ReleaseDC(nullptr, screen);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(colour);
    return icon;
}

}  // namespace kalvio::win32ui
