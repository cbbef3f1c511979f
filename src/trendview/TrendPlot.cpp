/*
 * Turns series already folded into pixel columns into an image, and holds the scale arithmetic for
 * it. ValueTop picks the value axis, RowOf maps a value to a row and XOf maps an instant to a
 * column. DrawPlot paints in layers, later ones over earlier ones: grid, time marks, thresholds,
 * curves, cursor. The window uses the same mappings for labels and clicks, so a change to one
 * moves them together with the picture.
 */
#include "trendview/TrendPlot.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kalvio::trendview {

using trends::Column;
using trends::Millis;

const Curve& CurveOf(std::size_t series) { return kCurves[series % std::size(kCurves)]; }

float ValueTop(const std::vector<trends::Series>& series) {
    float highest = 0;
    for (const auto& s : series)
        for (const Column& c : s.columns)
            if (c.rows) highest = std::max({highest, c.max, c.threshold1, c.threshold2});
    // Some room above the highest, so a curve at a threshold stays visible apart from it.
    highest *= 1.05f;
    // The step ends as a power of ten whose tenfold reaches the highest value. A highest of 20
    // becomes 21 with the margin, the step is 10, and 30 is the first multiple to reach it. A
    // highest of 90 becomes 94.5, which passes even 80, so the result is 100. Without rows the
    // result is 1, so RowOf has no zero to divide by.
    float step = 1;
    while (step * 10 < highest) step *= 10;
    for (const float factor : {1.f, 1.5f, 2.f, 3.f, 4.f, 5.f, 6.f, 8.f})
        if (step * factor >= highest) return step * factor;
    return step * 10;
}

int RowOf(float value, float top, int height) {
    // Row 0 is the top of the image, so the share is counted up from the last row: 15 of 30 in 101
    // rows gives 100 - 50 = 50.
    const float share = std::clamp(value / top, 0.f, 1.f);
    return (height - 1) - static_cast<int>(std::lround(share * static_cast<float>(height - 1)));
}

int XOf(Millis time, Millis from, Millis to, int width) {
    if (to <= from) return 0;
    return static_cast<int>(static_cast<double>(time - from) * width / static_cast<double>(to - from));
}

ui::Image DrawPlot(const std::vector<trends::Series>& series, const std::vector<trends::TimeMark>& marks, Millis from,
                   Millis to, float top, ui::Rect size, std::optional<int> cursorX) {
    const int width = size.Width(), height = size.Height();
    ui::Image plot(width, height, kBackground);
    for (int quarter = 1; quarter < 4; ++quarter) {
        const int row = (height - 1) * quarter / 4;
        plot.Fill({0, row, width, row + 1}, kGrid);
    }
    for (const auto& mark : marks) {
        const int x = XOf(mark.time, from, to, width);
        plot.Fill({x, 0, x + 1, height}, mark.dayStart ? kDayGrid : kGrid);
    }
    // Thresholds first, so a curve running along one stays in sight. A threshold holds
    // across a gap until a reading says otherwise.
    for (const auto& s : series) {
        const Column* known = nullptr;
        for (int x = 0; x < width && x < static_cast<int>(s.columns.size()); ++x) {
            // Columns before the first reading have no known threshold and get no pixels.
            if (s.columns[static_cast<std::size_t>(x)].rows) known = &s.columns[static_cast<std::size_t>(x)];
            if (!known) continue;
            plot.SetPixel(x, RowOf(known->threshold1, top, height), kThreshold1);
            plot.SetPixel(x, RowOf(known->threshold2, top, height), kThreshold2);
        }
    }
    for (std::size_t i = 0; i < series.size(); ++i) {
        const ui::Rgb colour = CurveOf(i).colour;
        const auto& columns = series[i].columns;
        for (int x = 0; x < width && x < static_cast<int>(columns.size()); ++x) {
            const Column& c = columns[static_cast<std::size_t>(x)];
            if (!c.rows) continue;  // a gap stays blank: nothing was read, or the link was lost
            plot.Line(x, RowOf(c.max, top, height), x, RowOf(c.min, top, height) + 1, colour);
            // Joined only to a neighbour that has readings, so no line bridges a gap.
            if (x > 0 && columns[static_cast<std::size_t>(x - 1)].rows) {
                const int previous = RowOf(columns[static_cast<std::size_t>(x - 1)].last, top, height);
                const int row = RowOf(c.last, top, height);
                plot.Line(x - 1, previous, x, row, colour);
                plot.SetPixel(x, row, colour);
            }
        }
    }
    if (cursorX) plot.Fill({*cursorX, 0, *cursorX + 1, height}, kCursorColour);
    return plot;
}

std::string ValueText(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1).ptr;
    return std::string(text, end);
}

}  // namespace kalvio::trendview
