/*
 * Checks block copies inside an image and out of it. The in-place copy is compared with a slow
 * reference that reads from an untouched copy, so an overlap between source and target that
 * overwrites pixels too early shows as a difference. Every pixel of the test image encodes its own
 * position, which tells a misplaced pixel from a right one.
 */
#include <gtest/gtest.h>

#include "NamedCase.h"
#include "ui/Image.h"

namespace kalvio::test {
namespace {

using ui::Image;
using ui::Rect;
using ui::Rgb;

// Each pixel its own colour, so any misplaced pixel shows.
Image Numbered(int w, int h) {
    // Red holds x and green holds y, so positions stay distinct up to 256 in each direction; the
    // constant blue sets them apart from the white filling.
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetPixel(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7});
    return image;
}

// What a block copy must give: pixel by pixel, reading the image as it was before.
Image Reference(const Image& before, Rect source, int x, int y) {
    // Pixels the block does not reach keep their old colour.
    Image after = before;
    for (int ty = 0; ty < before.Height(); ++ty)
        for (int tx = 0; tx < before.Width(); ++tx) {
            // Works backwards from the target pixel. With source left 3 and x 0, target column 0
            // reads column 3, and target column 9 would read 12, which is past the source's right
            // edge and so stays as it was.
            const int sx = source.left + tx - x, sy = source.top + ty - y;
            const bool inSource = sx >= source.left && sx < source.right && sy >= source.top && sy < source.bottom;
            const bool inImage = sx >= 0 && sy >= 0 && sx < before.Width() && sy < before.Height();
            // Right and bottom are exclusive, and a source pixel outside the image writes nothing.
            if (inSource && inImage) after.SetPixel(tx, ty, before.Pixel(sx, sy));
        }
    return after;
}

struct CopyCase : NamedCase {
    Rect source;
    int x, y;
};

class ImageCopyWithin : public ::testing::TestWithParam<CopyCase> {};

TEST_P(ImageCopyWithin, MovesEveryPixelAsIfFromACopy) {
    const auto c = GetParam();
    Image image = Numbered(12, 9);
    // Must be computed before the copy, which changes the image in place.
    const Image expected = Reference(image, c.source, c.x, c.y);
    image.CopyWithin(c.source, c.x, c.y);
    EXPECT_EQ(image.Pixels(), expected.Pixels());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Overlaps, ImageCopyWithin, ::testing::Values(
    CopyCase{{"ShiftRightWholeImage"}, {0, 0, 12, 9}, 5, 0},
    CopyCase{{"ShiftLeft"}, {3, 0, 12, 9}, 0, 0},
    CopyCase{{"ShiftDown"}, {0, 0, 12, 9}, 0, 2},
    CopyCase{{"ShiftUpAndRight"}, {0, 3, 8, 9}, 2, 0},
    CopyCase{{"SourcePartlyOutside"}, {-4, -2, 6, 5}, 3, 3},
    CopyCase{{"TargetOutside"}, {0, 0, 4, 4}, 20, 20},
    CopyCase{{"EmptySource"}, {5, 5, 5, 9}, 0, 0}),
    kCaseName);
// clang-format on

TEST(ImageCopyOut, PartsOutsideTheImageComeOutWhite) {
    const Image image = Numbered(6, 4);
    const Image block = image.CopyOut({4, 2, 8, 5});
    ASSERT_EQ(block.Width(), 4);
    // The block keeps the size asked for, although the 6 by 4 image covers just its top left 2 by
    // 2 pixels.
    ASSERT_EQ(block.Height(), 3);
    EXPECT_EQ(block.Pixel(0, 0), (Rgb{4, 2, 7}));
    // Block pixel (1, 1) is image pixel (5, 3), the last one inside; (2, 0) would be column 6 and
    // (0, 2) row 4, both outside.
    EXPECT_EQ(block.Pixel(1, 1), (Rgb{5, 3, 7}));
    EXPECT_EQ(block.Pixel(2, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(block.Pixel(0, 2), (Rgb{255, 255, 255}));
    // A rectangle whose right and bottom lie before its left and top gives an empty image.
    EXPECT_TRUE(image.CopyOut({3, 3, 1, 1}).Empty());
}

}  // namespace
}  // namespace kalvio::test
