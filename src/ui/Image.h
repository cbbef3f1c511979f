#pragma once
#include <cstdint>
#include <vector>

namespace kalvio::ui {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(Rgb, Rgb) = default;
};

// Left/top inclusive, right/bottom exclusive, as the drawing calls take them.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Point {
    int x = 0, y = 0;
    friend bool operator==(Point, Point) = default;
};

// A small raster the graph, the lamps and the bitmaps draw into, so that drawing can be
// checked pixel by pixel without a screen. Every operation clips to the image.
class Image {
public:
    Image() = default;
    Image(int width, int height, Rgb fill = {255, 255, 255});

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }
    Rgb Pixel(int x, int y) const;
    void SetPixel(int x, int y, Rgb color);

    void Fill(Rect rect, Rgb color);
    // A horizontal-hatch brush: `background` with a one-pixel `hatch` line on every
    // row whose y (in image coordinates) is 7 modulo 8, like an 8 × 8 hatch pattern.
    void FillHatch(Rect rect, Rgb hatch, Rgb background);
    // A one-pixel line from (x0, y0) towards (x1, y1); the end point is not drawn.
    void Line(int x0, int y0, int x1, int y1, Rgb color);
    // Copies `source` (a block of this image) so its top-left lands at (x, y); overlap is safe.
    void CopyWithin(Rect source, int x, int y);
    // A copy of a block; parts outside the image come out white.
    Image CopyOut(Rect source) const;
    // Draws `other` with its top-left at (x, y).
    void Draw(const Image& other, int x, int y);

    const std::vector<Rgb>& Pixels() const { return pixels_; }

private:
    Rect Clip(Rect rect) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<Rgb> pixels_;
};

}  // namespace kalvio::ui
