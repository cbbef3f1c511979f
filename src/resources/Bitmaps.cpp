// The bitmaps the consoles and dialogs show, drawn to their descriptions.
#include <algorithm>
#include <cmath>

#include "resources/Registration.h"
#include "resources/ids/SharedIds.h"
#include "resources/Resources.h"
#include "resources/Shapes.h"

namespace kalvio::resources {

using ui::Image;
using ui::Rgb;

namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBoxBorder{128, 128, 128};
constexpr Rgb kBoxGrey{192, 192, 192};
constexpr Rgb kTickBlue{0, 0, 255};
constexpr Rgb kCrossRed{255, 0, 0};
constexpr int kMarkSize = 20;

// Multiplies each channel by f and clamps before narrowing to a byte, so a factor above 1 cannot
// wrap. The rim of the green lamp, for example, gets 190 * 0.55 = 104.5, rounded to 105.
Rgb Scale(Rgb c, double f) {
    auto channel = [f](int v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v * f, 0.0, 255.0))); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

// Blends from a at t = 0 to b at t = 1. There is no clamp, so t has to stay within 0 to 1. The red
// lamp's highlight at 0.6 becomes 230 + 25 * 0.6 = 245 in red and 153 in green and blue.
Rgb Mix(Rgb a, Rgb b, double t) {
    auto channel = [t](int x, int y) { return static_cast<std::uint8_t>(std::lround(x + (y - x) * t)); };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

// Thickness grows downwards, not across the stroke: the same line is drawn again one row lower
// each time. The end point is set separately, so it is painted whether or not Line includes its
// last pixel.
void ThickLine(Image& image, int x0, int y0, int x1, int y1, int thickness, Rgb color) {
    for (int k = 0; k < thickness; ++k) {
        image.Line(x0, y0 + k, x1, y1 + k, color);
        image.SetPixel(x1, y1 + k, color);
    }
}

// Paints the whole square in the border colour, then all but a one-pixel edge in the inner colour.
Image MarkBox(Rgb inside) {
    Image box(kMarkSize, kMarkSize, kBoxBorder);
    box.Fill({1, 1, kMarkSize - 1, kMarkSize - 1}, inside);
    return box;
}

}  // namespace

static Image LampBitmap(Rgb color) {
    // The console copies only the top-left 20 x 20 pixels, so the lamp sits there.
    Image lamp(25, 25, kDialogFace);
    // The rim is tested first, so the highlight can never cut into it. The highlight is centred
    // three pixels up and left of the middle.
    FillDisc(lamp, 10, 10, 9, [color](double dx, double dy, double d) {
        if (d > 8) return Scale(color, 0.55);                                  // rim
        if (std::hypot(dx + 3, dy + 3) < 2.5) return Mix(color, kWhite, 0.6);  // highlight
        return color;
    });
    return lamp;
}

static Image EmptyBoxBitmap() { return MarkBox(kBoxGrey); }

static Image TickBitmap() {
    Image tick = MarkBox(kWhite);
    ThickLine(tick, 4, 9, 8, 13, 3, kTickBlue);
    ThickLine(tick, 8, 13, 15, 4, 3, kTickBlue);
    return tick;
}

static Image CrossBitmap() {
    Image cross = MarkBox(kWhite);
    // Each arm is drawn twice, one pixel apart sideways, to make it two pixels wide.
    for (int k = 0; k < 2; ++k) {
        cross.Line(4 + k, 4, 16 + k, 16, kCrossRed);
        cross.Line(15 + k, 4, 3 + k, 16, kCrossRed);
    }
    return cross;
}

static Image LegendBitmap(Rgb color) {
    Image legend(31, 18, kDialogFace);
    legend.Fill({0, 7, 31, 9}, color);
    return legend;
}

// The lamp and legend builders need a colour, so a lambda without arguments supplies it; the box,
// tick and cross builders are passed directly.
const BitmapRegistration kGreyLamp(ids::kGreyLampBitmap, [] { return LampBitmap({150, 150, 150}); });
const BitmapRegistration kGreenLamp(ids::kGreenLampBitmap, [] { return LampBitmap({0, 190, 0}); });
const BitmapRegistration kRedLamp(ids::kRedLampBitmap, [] { return LampBitmap({230, 0, 0}); });
const BitmapRegistration kEmptyBox(ids::kEmptyBoxBitmap, EmptyBoxBitmap);
const BitmapRegistration kTick(ids::kTickBitmap, TickBitmap);
const BitmapRegistration kCross(ids::kCrossBitmap, CrossBitmap);
const BitmapRegistration kConcentrationLegend(ids::kConcentrationLegendBitmap, [] { return LegendBitmap({0, 0, 0}); });
const BitmapRegistration kThreshold2Legend(ids::kThreshold2LegendBitmap, [] { return LegendBitmap({255, 0, 0}); });
const BitmapRegistration kThreshold1Legend(ids::kThreshold1LegendBitmap, [] { return LegendBitmap({255, 130, 6}); });

}  // namespace kalvio::resources
