// Windows itself reads the icon file: at each size the system picks the image drawn for it.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "resources/IconFile.h"
#include "resources/Resources.h"

namespace kalvio::test {

using namespace resources;
namespace {

// Writes the application icon's images to one icon file, lets Windows load it at each size and
// compares sample pixels with the images drawn. PixelOf copies the icon's colour bitmap into
// memory and returns one pixel, or a default colour if the icon cannot be queried. GetIconInfo
// hands over two new bitmaps, which PixelOf must delete itself.
ui::Rgb PixelOf(HICON icon, int side, int x, int y) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return {};
    BITMAPINFO format{};
    // The negative height asks for rows from the top down, so y * side + x finds the pixel; a
    // positive height would turn the image upside down.
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), side, -side, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side) * side);
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, info.hbmColor, 0, side, pixels.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    const std::uint32_t p = pixels[static_cast<std::size_t>(y) * side + x];
    return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)};
}

TEST(WindowsIconFile, WindowsPicksTheImageDrawnAtEachSize) {
    std::vector<ui::Image> images;
    for (int size : kApplicationIconSizes) images.push_back(ApplicationIcon(size));
    const std::string bytes = WindowsIconFile(images);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "kalvio-test.ico";
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    for (const ui::Image& image : images) {
        const int side = image.Width();
        auto* icon = static_cast<HICON>(LoadImageW(nullptr, file.c_str(), IMAGE_ICON, side, side, LR_LOADFROMFILE));
        ASSERT_NE(icon, nullptr) << side;
        // For side 32 the points are (0, 0), (16, 20) and (16, 10), as integer division drops
        // fractions.
        for (auto [x, y] : {std::pair{0, 0}, std::pair{side / 2, side * 64 / 100}, std::pair{side / 2, side / 3}})
            EXPECT_EQ(PixelOf(icon, side, x, y), image.Pixel(x, y)) << side << " at " << x << "," << y;
        DestroyIcon(icon);
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace kalvio::test
