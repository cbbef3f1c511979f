#pragma once
#include <array>
#include <cstdint>

namespace kalvio::scan {

enum class UnitKind { Sensor, Indicator, Other };

// Which unit's record registers 0..3 hold for a unit asked at `address` on a line at
// `baud`: a sensor unit keeps its address in register 2 and its speed index in
// register 3, an indicator unit its address in register 0 and its PC-side speed index
// in register 1.
struct RecordMatch {
    bool sensor = false;
    bool indicator = false;
};
RecordMatch MatchRecord(int address, int baud, const std::array<std::uint16_t, 4>& words);

}  // namespace kalvio::scan
