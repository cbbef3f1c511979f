// The bitmaps, pixel by pixel where their descriptions fix them.
#include <gtest/gtest.h>

#include <set>

#include "resources/Resources.h"

namespace kalvio::test {

using namespace resources;
namespace {

using ui::Image;
using ui::Rgb;

// Each comparison adds 1 or 0, so the sum is the number of pixels of exactly that colour; near
// shades don't count.
int CountPixels(const Image& image, Rgb color) {
    int n = 0;
    for (Rgb p : image.Pixels()) n += p == color;
    return n;
}

struct LampCase {
    int id;
    Rgb color;
};

TEST(LampBitmaps, ShowTheirColourInsideTheCopiedCorner) {
    for (const LampCase& lamp :
         {LampCase{133, {150, 150, 150}}, LampCase{134, {0, 190, 0}}, LampCase{135, {230, 0, 0}}}) {
        const Image image = BitmapById(lamp.id);
        // The sizes are asserted, not just expected, because the loops below read every pixel of a
        // 25 x 25 image.
        ASSERT_EQ(image.Width(), 25);
        ASSERT_EQ(image.Height(), 25);
        // The middle of the image: 12 pixels lie on either side of it.
        EXPECT_EQ(image.Pixel(12, 12), lamp.color) << lamp.id;
        EXPECT_EQ(image.Pixel(0, 0), kDialogFace) << lamp.id;
        // Only the top-left 20 x 20 pixels reach the screen, so the lamp lies there whole.
        for (int y = 0; y < 25; ++y) {
            for (int x = 0; x < 25; ++x) {
                // Columns and rows 20 to 24, 225 of the 625 pixels, must show the plain dialog
                // colour. A lamp that reached into them would appear cut off.
                if (x >= 20 || y >= 20) {
                    ASSERT_EQ(image.Pixel(x, y), kDialogFace) << lamp.id << " at " << x << "," << y;
                }
            }
        }
    }
}

// Equal centres fall together in the set, so two lamps of one colour would leave fewer than three
// entries. The colours are stored as tuples because a set needs an ordering.
TEST(LampBitmaps, AreThreeDifferentLamps) {
    std::set<std::tuple<int, int, int>> centres;
    for (int id : {133, 134, 135}) {
        const Rgb c = BitmapById(id).Pixel(12, 12);
        centres.insert({c.r, c.g, c.b});
    }
    EXPECT_EQ(centres.size(), 3u);
}

TEST(StateMarks, AreTwentyPixelBoxes) {
    for (int id : {136, 137, 138}) {
        const Image image = BitmapById(id);
        EXPECT_EQ(image.Width(), 20) << id;
        EXPECT_EQ(image.Height(), 20) << id;
        // Two opposite corners stand for the grey outline.
        EXPECT_EQ(image.Pixel(0, 0), (Rgb{128, 128, 128})) << id;
        EXPECT_EQ(image.Pixel(19, 19), (Rgb{128, 128, 128})) << id;
    }
}

TEST(StateMarks, TickIsBlueCrossIsRedEmptyBoxIsPlainGrey) {
    const Rgb blue{0, 0, 255}, red{255, 0, 0};
    const Image tick = BitmapById(137), cross = BitmapById(138), empty = BitmapById(136);
    // The tick is judged by how much blue it has and by having no red, which leaves its exact
    // shape free.
    EXPECT_GT(CountPixels(tick, blue), 20);
    EXPECT_EQ(CountPixels(tick, red), 0);
    EXPECT_GT(CountPixels(cross, red), 20);
    EXPECT_EQ(CountPixels(cross, blue), 0);
    // The cross runs through the middle on both diagonals.
    EXPECT_EQ(cross.Pixel(10, 10), red);
    // Columns 5 and 14 mirror each other in a box 20 wide (5 + 14 = 19), so these two points lie
    // on different diagonals.
    EXPECT_EQ(cross.Pixel(5, 5), red);
    EXPECT_EQ(cross.Pixel(14, 5), red);
    // Runs from 1 to 18 to leave out the one-pixel outline, which has another grey.
    for (int y = 1; y < 19; ++y)
        for (int x = 1; x < 19; ++x) ASSERT_EQ(empty.Pixel(x, y), (Rgb{192, 192, 192}));
}

struct LegendCase {
    int id;
    Rgb stroke;
};

// Rows 7 and 8 must carry the stroke over the full width and each other row the dialog colour, so
// a line of another thickness fails too.
TEST(LegendBitmaps, CarryATwoPixelStrokeThroughTheMiddle) {
    for (const LegendCase& legend :
         {LegendCase{165, {0, 0, 0}}, LegendCase{167, {255, 130, 6}}, LegendCase{166, {255, 0, 0}}}) {
        const Image image = BitmapById(legend.id);
        ASSERT_EQ(image.Width(), 31);
        ASSERT_EQ(image.Height(), 18);
        // An assertion stops at the first wrong pixel; a misplaced stroke would otherwise report
        // dozens of them.
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 31; ++x)
                ASSERT_EQ(image.Pixel(x, y), (y == 7 || y == 8) ? legend.stroke : kDialogFace)
                    << legend.id << " at " << x << "," << y;
    }
}

TEST(ProgramPictureAndIcon, AreDrawnAndNotBlank) {
    for (const Image& image : {BitmapById(159), IconById(128)}) {
        ASSERT_FALSE(image.Empty());
        EXPECT_EQ(image.Width(), image.Height());
        std::set<std::tuple<int, int, int>> colors;
        for (Rgb p : image.Pixels()) colors.insert({p.r, p.g, p.b});
        // A blank or single-coloured picture would give one colour. Five is a lower limit, so the
        // drawing can change without touching the test.
        EXPECT_GE(colors.size(), 5u);
    }
    EXPECT_EQ(IconById(128).Width(), 32);
}

// An id that is not there gives an empty image rather than an error, so callers have to check
// Empty().
TEST(Bitmaps, UnknownIdsGiveEmptyImages) {
    EXPECT_TRUE(BitmapById(1).Empty());
    EXPECT_TRUE(IconById(129).Empty());
}

}  // namespace
}  // namespace kalvio::test
