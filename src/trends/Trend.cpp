#include "trends/Trend.h"

#include <algorithm>

namespace kalvio::trends {

void Column::Add(Millis time, float value, float t1, float t2) { Merge({1, value, value, value, time, t1, t2}); }

void Column::Merge(const Column& other) {
    if (other.rows == 0) return;
    if (rows == 0) {
        *this = other;
        return;
    }
    rows += other.rows;
    min = std::min(min, other.min);
    max = std::max(max, other.max);
    // A clock set back can bring an older row later; the newest is the last.
    if (other.lastTime >= lastTime) {
        last = other.last;
        lastTime = other.lastTime;
        threshold1 = other.threshold1;
        threshold2 = other.threshold2;
    }
}

}  // namespace kalvio::trends
