/*
 * Compares four registers read from a unit with the address and baud rate it was asked at, once by
 * the sensor layout and once by the indicator layout. The two tests are independent, so both flags
 * or neither may be set.
 */
#include "scan/UnitIdentity.h"

#include "model/IndicatorMap.h"
#include "model/SensorMap.h"

namespace kalvio::scan {

namespace {

template <typename Rates>
bool SpeedAt(const Rates& rates, std::uint16_t index, int baud) {
    // The bounds test comes first because the index is a raw register value that may lie past the
    // table.
    return index < rates.size() && rates[index] == baud;
}

}  // namespace

RecordMatch MatchRecord(int address, int baud, const std::array<std::uint16_t, 4>& words) {
    namespace s = model::sensor;
    namespace i = model::indicator;
    RecordMatch m;
    m.sensor = words[s::kAddress] == address && SpeedAt(s::kBaudRates, words[s::kBaudIndex], baud);
    m.indicator = words[i::kWordAddress] == address && SpeedAt(i::kBaudRates, words[i::kWordPcBaud], baud);
    return m;
}

}  // namespace kalvio::scan
