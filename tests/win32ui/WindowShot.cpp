/*
 * Copies the window's rectangle from the screen into a 32-bit bitmap and from there, pixel by
 * pixel, into an image. The window is repainted first and given time to reach the screen, since
 * the copy takes whatever is shown there, including anything lying over the window.
 */
#include "WindowShot.h"

#include <thread>

namespace kalvio::test {

ui::Image WindowShot(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Wine hands a painted window to the X server on its own time.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    RECT frame;
    GetWindowRect(window, &frame);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    if (width <= 0 || height <= 0) return {};
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY);
    // GDI may batch the copy; it must be finished before the bits are read directly.
    GdiFlush();
    ui::Image shot(width, height);
    const auto* pixels = static_cast<const std::uint8_t*>(bits);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Four bytes a pixel keep the rows free of padding, so the width alone gives the
            // stride.
            const std::uint8_t* p = pixels + (static_cast<std::size_t>(y) * width + x) * 4;  // blue, green, red
            shot.SetPixel(x, y, {p[2], p[1], p[0]});
        }
    // The bitmap has to leave the context before it can be deleted.
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return shot;
}

}  // namespace kalvio::test
