#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "model/LiveRecords.h"
#include "model/PollSnapshot.h"

// What a readings file holds per poll: the header and the rows of each console.
namespace kalvio::readings::rows {

// One cell of an indicator cycle: its place on the panel (0..20), the unit's ID and
// what the indicator unit reported for it.
struct CellReading {
    int cell = 0;
    int unitId = 0;
    model::LiveRecord record;
};

std::string SensorHeader();
std::string SensorRow(std::chrono::system_clock::time_point time, const model::PollSnapshot& snapshot);

std::string IndicatorHeader();
// One row per cell, all with the cycle's time; cells are numbered from 1 as the panel shows them.
std::vector<std::string> IndicatorRows(std::chrono::system_clock::time_point time,
                                       const std::vector<CellReading>& cells);

}  // namespace kalvio::readings::rows
