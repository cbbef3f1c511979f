#pragma once
#include <string>
#include <vector>

#include "trends/Trend.h"

namespace kalvio::trends {

// What a trend shows, as a CSV file a spreadsheet opens (UTF-8 with a byte-order mark,
// like the readings files): a row per drawn column of each unit, at the time of its last
// reading in local time, with the column's extremes, its last reading and thresholds and
// how many readings it folds. Where the period is short enough that a column holds one
// reading, the rows are the readings themselves. Gaps have no row.
std::string ExportText(const std::vector<Series>& series);

}  // namespace kalvio::trends
