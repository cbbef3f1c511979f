// The program's picture and icon: a detector with its display and three lamps, drawn
// at any size so the About box and the window icon show the same thing.
#include <algorithm>
#include <cmath>

#include "resources/Registration.h"
#include "resources/Resources.h"
#include "resources/Shapes.h"
#include "resources/ids/SharedIds.h"

namespace kalvio::resources {

using ui::Image;
using ui::Rgb;

namespace {

constexpr Rgb kBody{52, 62, 80};
constexpr Rgb kBodyEdge{28, 34, 46};
constexpr Rgb kDisplay{176, 222, 150};
constexpr Rgb kTrace{20, 70, 20};
constexpr Rgb kGrille{120, 130, 146};
constexpr Rgb kIconTile{36, 104, 184};
constexpr Rgb kLampColors[3] = {{0, 190, 0}, {255, 130, 6}, {230, 0, 0}};

// Turns a share of the side into the nearest pixel: 0.14 of 48 is 6.72, so 7.
int At(double fraction, int size) { return static_cast<int>(std::lround(fraction * size)); }

// Paints from back to front: body, display, trace, lamps, grille; a changed order would hide
// parts. Every measure comes from the width alone, so the image must be square.
void DrawDetector(Image& image) {
    const int s = image.Width();
    const ui::Rect body{At(0.14, s), At(0.06, s), At(0.86, s), At(0.94, s)};
    image.Fill(body, kBodyEdge);
    image.Fill({body.left + 1, body.top + 1, body.right - 1, body.bottom - 1}, kBody);
    image.Fill({At(0.24, s), At(0.16, s), At(0.76, s), At(0.46, s)}, kDisplay);
    const double trace[][2] = {{0.28, 0.40}, {0.38, 0.30}, {0.48, 0.36}, {0.60, 0.22}, {0.72, 0.27}};
    // Five points give four segments, so the loop stops one short of the last point. The 5 must
    // follow the length of the table.
    for (int i = 0; i + 1 < 5; ++i)
        image.Line(At(trace[i][0], s), At(trace[i][1], s), At(trace[i + 1][0], s), At(trace[i + 1][1], s), kTrace);
    const double lampX[3] = {0.32, 0.5, 0.68};
    for (int i = 0; i < 3; ++i) {
        const Rgb color = kLampColors[i];
        // The radius is 3.6 at 48 pixels; below 20 pixels the floor of 1.5 keeps the lamps
        // visible.
        FillDisc(image, lampX[i] * s, 0.64 * s, std::max(1.5, 0.075 * s),
                 [color](double, double, double) { return color; });
    }
    // The bar height uses whole-number division: 256 / 32 is 8, but 16 / 32 is 0, which the
    // minimum raises to 1.
    for (double y : {0.78, 0.84})
        image.Fill({At(0.30, s), At(y, s), At(0.70, s), At(y, s) + std::max(1, s / 32)}, kGrille);
}

}  // namespace

static Image ProgramPicture() {
    Image picture(48, 48, kDialogFace);
    DrawDetector(picture);
    return picture;
}

const BitmapRegistration kProgramPictureRegistration(ids::kProgramPicture, ProgramPicture);

// Not registered like the picture, since it needs a size from its caller. The detector leaves a
// margin, where the tile colour shows.
Image ApplicationIcon(int size) {
    Image icon(size, size, kIconTile);
    DrawDetector(icon);
    return icon;
}

}  // namespace kalvio::resources
