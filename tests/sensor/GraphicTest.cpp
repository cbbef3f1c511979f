/*
 * Checks a scrolling curve graph pixel by pixel through its history image, which is twice as wide
 * as the client area. AddValue shifts that image right by one step, draws thresholds and curve
 * into the columns freed at the left, and returns the previous value. Paint copies a client-sized
 * block of the history at the view offset, and PaintWindow adds the edges around it. Create and
 * then SetRange have to come before drawing, because without a range there is no history image.
 */
#include <gtest/gtest.h>

#include "sensor/Graphic.h"

namespace kalvio::test {

using namespace kalvio::sensor;
namespace {

using kalvio::ui::Image;
using kalvio::ui::Rgb;

// W is a multiple of Step, so four steps fill the client width exactly and eight fill the whole
// history of 40 columns.
constexpr int W = 20, H = 16, Step = 5;
constexpr Rgb White = CGraphic::kBackground, Grey = CGraphic::kHatch, Orange = CGraphic::kLevel1Colour,
              Red = CGraphic::kLevel2Colour, Black = CGraphic::kCurveColour;

// The empty background: white with a grey hatch row every eight rows.
Rgb Background(int y) { return y % 8 == 7 ? Grey : White; }

// A graph whose client area is W × H, range 0..100: y(v) = H − trunc(H × v / 100).
struct GraphFixture : ::testing::Test {
    GraphFixture() {
        // The rectangle is given as left, top, right, bottom and includes the edges, so kEdge is
        // added twice per direction to leave a client area of exactly W × H.
        graph.Create({10, 20, 10 + W + 2 * CGraphic::kEdge, 20 + H + 2 * CGraphic::kEdge}, 100);
        graph.SetRange(0, 100);
    }
    const Image& image() const { return graph.History(); }
    // Counts columns from `from` up to but not including `to`; the default covers the visible half
    // and the older half.
    int CountInRow(int y, Rgb colour, int from = 0, int to = 2 * W) const {
        int n = 0;
        for (int x = from; x < to; ++x) n += image().Pixel(x, y) == colour;
        return n;
    }
    CGraphic graph;
};

TEST_F(GraphFixture, StartsAsAHatchedImageTwiceTheClientWidth) {
    ASSERT_EQ(image().Width(), 2 * W);
    ASSERT_EQ(image().Height(), H);
    for (int y = 0; y < H; ++y) EXPECT_EQ(CountInRow(y, Background(y)), 2 * W) << "row " << y;
    EXPECT_EQ(graph.IsFull(), 0);
}

TEST_F(GraphFixture, FirstStepDrawsBothThresholdLinesAcrossTheWholeImage) {
    graph.AddValue(0, Step, 40, 60);  // rows 16 − 6 = 10 and 16 − 9 = 7; the curve lies on row H
    for (int y = 0; y < H; ++y) {
        // Row 7 is a hatch row as well, so the threshold rows are tested before Background: the
        // red line covers the grey.
        const Rgb expected = y == 10 ? Orange : y == 7 ? Red : Background(y);
        EXPECT_EQ(CountInRow(y, expected), 2 * W) << "row " << y;
    }
}

TEST_F(GraphFixture, ThresholdChangeShowsAsAStepThatTravelsRight) {
    graph.AddValue(0, Step, 40, 60);
    graph.AddValue(0, Step, 20, 60);  // threshold 1 moves to row 16 − 3 = 13
    EXPECT_EQ(CountInRow(13, Orange, 0, Step), Step);
    EXPECT_EQ(CountInRow(13, Orange, Step), 0);
    EXPECT_EQ(CountInRow(10, Orange, 0, Step), 0);
    // Only the Step new columns get the new position. The older 35 columns keep the line on row
    // 10, so the history shows which threshold applied at the time.
    EXPECT_EQ(CountInRow(10, Orange, Step), 2 * W - Step);
    EXPECT_EQ(CountInRow(7, Red), 2 * W);

    graph.AddValue(0, Step, 20, 60);
    EXPECT_EQ(CountInRow(13, Orange, 0, 2 * Step), 2 * Step);
    EXPECT_EQ(CountInRow(10, Orange, 0, 2 * Step), 0);
}

TEST_F(GraphFixture, CurveJoinsTheNewestSampleAtTheLeftEdgeToThePreviousOne) {
    graph.AddValue(0, Step, 0, 0);
    EXPECT_EQ(graph.AddValue(50, Step, 0, 0), 0u);  // from (0, 8) towards (5, 16)
    EXPECT_EQ(image().Pixel(0, 8), Black);
    // The line falls 8 rows over 5 columns, which leaves one black pixel on each of rows 8 to 15.
    // Its end on row 16 lies outside the image.
    for (int y = 0; y < H; ++y) EXPECT_EQ(CountInRow(y, Black), y >= 8 ? 1 : 0) << "row " << y;
    EXPECT_EQ(graph.AddValue(50, Step, 0, 0), 50u);  // level: a horizontal run on row 8
    EXPECT_EQ(CountInRow(8, Black, 0, Step), Step);
    EXPECT_EQ(image().Pixel(Step, 8), Black);  // the previous sample, shifted right
}

TEST_F(GraphFixture, ValuesAboveTheRangeRunAlongTheTopRow) {
    graph.AddValue(150, Step, 0, 0);
    // 150 is cut to the upper limit of the range before it is stored, so the next AddValue returns
    // 100 and both ends lie on row 16 − 16 = 0.
    EXPECT_EQ(graph.CurrentValue(), 100u);
    EXPECT_EQ(graph.AddValue(100, Step, 0, 0), 100u);
    EXPECT_EQ(CountInRow(0, Black, 0, Step), Step);
}

TEST_F(GraphFixture, LinesAtTheRangeEdgesAreNotVisible) {
    // 16 × 120 / 100 is cut to 19, which puts the line on row −3; it must be clipped, not drawn on
    // the top row.
    graph.AddValue(0, Step, 0, 120);  // nothing set: row H; threshold 60 %: above the image
    for (int y = 0; y < H; ++y) EXPECT_EQ(CountInRow(y, Background(y)), 2 * W) << "row " << y;
}

TEST(GraphFull, BecomesFullOnTheSampleThatShiftsPastTheClientWidth) {
    for (int width : {20, 22, 24, 25, 394}) {
        CGraphic graph;
        graph.Create({0, 0, width + 2 * CGraphic::kEdge, 40}, 100);
        graph.SetRange(0, 100);
        // Full means steps × Step is greater than the width, not equal to it. Width 25 is still
        // not full after 5 steps (25) and becomes full at the sixth (30); width 394 needs 79
        // steps, since 78 reach only 390.
        const int lastNotFull = width / Step;
        for (int i = 0; i < lastNotFull; ++i) graph.AddValue(10, Step, 0, 0);
        EXPECT_EQ(graph.IsFull(), 0) << "width " << width;
        graph.AddValue(10, Step, 0, 0);
        EXPECT_EQ(graph.IsFull(), 1) << "width " << width;
    }
}

TEST_F(GraphFixture, ClearBlanksTheVisibleHalfAndKeepsTheOlderOne) {
    for (int i = 0; i < 8; ++i) graph.AddValue(50, Step, 40, 60);
    // A copy is needed because image() returns a reference to the history that Clear is about to
    // change.
    const Image before = image();
    graph.Clear();
    for (int y = 0; y < H; ++y) {
        EXPECT_EQ(CountInRow(y, Background(y), 0, W), W) << "row " << y;
        for (int x = W; x < 2 * W; ++x) ASSERT_EQ(image().Pixel(x, y), before.Pixel(x, y)) << x << "," << y;
    }
    EXPECT_EQ(graph.IsFull(), 1);
    EXPECT_EQ(graph.StepCount(), 8);

    // Polling resumes from the kept previous value.
    graph.AddValue(0, Step, 40, 60);
    // The new line runs from (0, 16) to the kept sample 50 at (5, 8) and crosses row 9 at about x
    // = 4.4. Had Clear forgotten the previous value, this pixel would not be on the curve.
    EXPECT_EQ(image().Pixel(Step - 1, 9), Black);
}

TEST_F(GraphFixture, PaintCopiesTheClientBlockAtTheViewOffset) {
    // Changing values make the columns differ, so a block copied from a wrong offset would show.
    // Offset 7 plus 20 columns stays inside the 40 of the history.
    for (int i = 0; i < 8; ++i) graph.AddValue(static_cast<unsigned>(10 * i), Step, 40, 60);
    graph.SetViewOffset(7);
    graph.SuppressNextErase();
    EXPECT_FALSE(graph.EraseBackground());
    const Image shown = graph.Paint();
    ASSERT_EQ(shown.Width(), W);
    ASSERT_EQ(shown.Height(), H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) ASSERT_EQ(shown.Pixel(x, y), image().Pixel(x + 7, y));
    // The suppression holds for one paint; afterwards the background is erased again.
    EXPECT_TRUE(graph.EraseBackground());
}

TEST_F(GraphFixture, WindowPictureFramesTheClientBlockWithItsEdges) {
    graph.AddValue(50, Step, 40, 60);
    const Image client = graph.Paint();
    const Image window = graph.PaintWindow();
    ASSERT_EQ(window.Width(), W + 2 * CGraphic::kEdge);
    ASSERT_EQ(window.Height(), H + 2 * CGraphic::kEdge);
    EXPECT_EQ(window.CopyOut({CGraphic::kEdge, CGraphic::kEdge, CGraphic::kEdge + W, CGraphic::kEdge + H}).Pixels(),
              client.Pixels());
    EXPECT_NE(window.Pixel(0, 0), White);
}

TEST(GraphWithoutImage, OnlyCountsSteps) {
    CGraphic graph;
    graph.Create({0, 0, 26, 22}, 100);
    // No SetRange was called, so there is nothing to draw into, yet steps and shift are still
    // counted and Paint still returns a picture of client size.
    graph.AddValue(50, Step, 40, 60);
    graph.AddValue(50, Step, 40, 60);
    EXPECT_EQ(graph.StepCount(), 2);
    EXPECT_EQ(graph.AccumulatedShift(), 2 * Step);
    EXPECT_TRUE(graph.History().Empty());
    EXPECT_EQ(graph.Paint().Width(), W);
}

TEST(GraphRange, RefusesAnEmptyOrTooLargeRange) {
    struct Case {
        unsigned low, high;
        int ok;
    };
    // The range needs low below high; equal or reversed limits are refused. An upper limit of
    // 65534 is accepted and 65535 is not.
    for (const Case c : {Case{0, 100, 1}, Case{100, 100, 0}, Case{5, 4, 0}, Case{0, 65534, 1}, Case{0, 65535, 0}}) {
        CGraphic graph;
        graph.Create({0, 0, 26, 22}, 100);
        EXPECT_EQ(graph.SetRange(c.low, c.high), c.ok) << c.low << ".." << c.high;
    }
}

}  // namespace
}  // namespace kalvio::test
