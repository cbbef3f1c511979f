#pragma once
#include <compare>
#include <cstdint>
#include <string>
#include <vector>

// What a trend plots: the concentration of units over a period, read from the readings
// logs the consoles write, reduced to the pixel columns it is drawn in.
namespace kalvio::trends {

// Milliseconds since the epoch: an instant, whatever offset its stamp was written in.
using Millis = std::int64_t;
inline constexpr Millis kSecond = 1000;
inline constexpr Millis kMinute = 60 * kSecond;
inline constexpr Millis kHour = 60 * kMinute;
inline constexpr Millis kDay = 24 * kHour;

// `a` divided by `b` (> 0), rounded down also before the epoch.
constexpr Millis FloorDiv(Millis a, Millis b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// A unit whose readings the files hold. A sensor console's files are one unit each and
// name it by their stem; an indicator console's rows name the cell and the unit's ID.
struct UnitKey {
    std::string stem;
    int cell = 0;  // 1..21 in an indicator console's rows, 0 in a sensor console's
    int unitId = 0;
    auto operator<=>(const UnitKey&) const = default;
};

// The readings of one stretch of time: a pixel column, or a minute of a file's summary.
// Its extremes keep every peak however many rows it folds; the last row is what a
// cursor reads.
struct Column {
    std::uint32_t rows = 0;  // none: a gap (nothing read, or the link was lost)
    float min = 0;
    float max = 0;
    float last = 0;
    Millis lastTime = 0;
    // As the last row gave them.
    float threshold1 = 0;
    float threshold2 = 0;

    void Add(Millis time, float value, float t1, float t2);
    // Folds `other` in, as if its rows had been added here.
    void Merge(const Column& other);
};

struct Series {
    UnitKey unit;
    std::vector<Column> columns;
};

}  // namespace kalvio::trends
