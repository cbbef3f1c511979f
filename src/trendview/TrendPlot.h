#pragma once
#include <optional>
#include <string>
#include <vector>

#include "ui/Image.h"
#include "trends/TimeMarks.h"
#include "trends/Trend.h"

// How a trend is drawn: the units' curves over their thresholds, on a grid at the time
// marks, one pixel column to each column of the series. Free of any window.
namespace kalvio::trendview {

inline constexpr ui::Rgb kBackground{255, 255, 255};
inline constexpr ui::Rgb kGrid{224, 224, 224};
inline constexpr ui::Rgb kDayGrid{150, 150, 150};
inline constexpr ui::Rgb kThreshold1{255, 130, 6};  // as the sensor console's graph
inline constexpr ui::Rgb kThreshold2{255, 0, 0};
inline constexpr ui::Rgb kCursorColour{0, 120, 215};

struct Curve {
    ui::Rgb colour;
    const char* name;  // as the legend says it
};
// The curves' colours, a unit each, again from the first past the last.
inline constexpr Curve kCurves[] = {{{0, 0, 0}, "чёрный"},         {{0, 0, 200}, "синий"},
                                    {{0, 140, 0}, "зелёный"},      {{170, 0, 170}, "лиловый"},
                                    {{140, 90, 30}, "коричневый"}, {{0, 150, 160}, "бирюзовый"}};
const Curve& CurveOf(std::size_t series);

// The value at the top of the plot: above every reading and threshold shown, rounded up
// to a figure whose quarters read well on the axis, 1 at least.
float ValueTop(const std::vector<trends::Series>& series);

// The row of `value` in a plot `height` pixels high whose top is `top`, clamped inside.
int RowOf(float value, float top, int height);

// The plot of `series` (each as wide as the image), the marks of [from, to) as grid
// lines, and a cursor line at `cursorX` when given.
ui::Image DrawPlot(const std::vector<trends::Series>& series, const std::vector<trends::TimeMark>& marks,
                   trends::Millis from, trends::Millis to, float top, ui::Rect size, std::optional<int> cursorX);

// The pixel column of `time` in [from, to) drawn `width` pixels wide.
int XOf(trends::Millis time, trends::Millis from, trends::Millis to, int width);

// A value as the window shows it: one decimal, a point, whatever the locale.
std::string ValueText(float value);

}  // namespace kalvio::trendview
