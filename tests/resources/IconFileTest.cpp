// The Windows icon file: its directory and each image's pixels where Windows reads them.
#include <gtest/gtest.h>

#include <cstdint>

#include "resources/IconFile.h"
#include "resources/Resources.h"

namespace kalvio::test {

using namespace resources;
namespace {

// Reads a little-endian number by starting at its highest byte: the bytes 20 01 give 0x01, then
// 0x0120. The cast stops bytes of 0x80 and up from being sign-extended. The caller must make sure
// that `at + size` lies within the file.
std::uint32_t Read(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

TEST(WindowsIconFile, ListsEachSizeAndHoldsItsDrawingBottomUp) {
    std::vector<ui::Image> images;
    for (int size : kApplicationIconSizes) images.push_back(ApplicationIcon(size));
    const std::string file = WindowsIconFile(images);
    ASSERT_EQ(Read(file, 0, 2), 0u);
    ASSERT_EQ(Read(file, 2, 2), 1u);  // an icon
    ASSERT_EQ(Read(file, 4, 2), images.size());
    // The first image starts right after the 6-byte header and one 16-byte entry per image, at 38
    // for two images. From here on `end` is where the next image must begin.
    std::size_t end = 6 + 16 * images.size();
    for (std::size_t i = 0; i < images.size(); ++i) {
        const ui::Image& image = images[i];
        const int side = image.Width();
        const std::size_t entry = 6 + 16 * i;
        // The field is a single byte, so a side of 256 is stored as 0.
        EXPECT_EQ(Read(file, entry, 1), side == 256 ? 0u : static_cast<std::uint32_t>(side)) << side;
        EXPECT_EQ(Read(file, entry + 6, 2), 32u) << side;
        const std::uint32_t length = Read(file, entry + 8, 4);
        const std::uint32_t offset = Read(file, entry + 12, 4);
        ASSERT_EQ(offset, end) << side << ": images follow each other";
        end += length;
        // Must hold before the reads below, which go to places inside this image.
        ASSERT_LE(end, file.size());
        EXPECT_EQ(Read(file, offset + 4, 4), static_cast<std::uint32_t>(side));
        EXPECT_EQ(Read(file, offset + 8, 4), static_cast<std::uint32_t>(2 * side)) << "colours and mask";
        // The mask has one bit per pixel, with each row padded to four bytes. A side of 48 gives
        // 79 / 32 = 2 words, 8 bytes a row and 384 in all.
        const std::size_t mask = static_cast<std::size_t>((side + 31) / 32 * 4) * static_cast<std::size_t>(side);
        // A 40-byte header, four bytes per pixel, then the mask: 40 + 1024 + 64 = 1128 for a side
        // of 16.
        EXPECT_EQ(length, 40 + 4u * side * side + mask) << side;
        // The first row stored is the image's bottom row; a lamp's centre and a corner.
        for (auto [x, y] : {std::pair{0, 0}, std::pair{side / 2, side * 64 / 100}, std::pair{side - 1, side - 1}}) {
            // Turns the row around: in a 16-pixel image the pixel (0, 0) sits in stored row 15, at
            // 40 + 4 * 240 = 1000 bytes from the image's start.
            const std::size_t pixel = offset + 40 + 4 * (static_cast<std::size_t>(side - 1 - y) * side + x);
            const ui::Rgb expected = image.Pixel(x, y);
            // Read as a little-endian number the pixel is alpha, red, green, blue from the top
            // byte down, and alpha must be fully opaque.
            EXPECT_EQ(Read(file, pixel, 4), 0xFF000000u | expected.r << 16 | expected.g << 8 | expected.b)
                << side << " at " << x << "," << y;
        }
    }
    // Nothing may follow the last image.
    EXPECT_EQ(end, file.size());
}

}  // namespace
}  // namespace kalvio::test
