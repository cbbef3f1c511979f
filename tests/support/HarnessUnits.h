#pragma once
#include <string>
#include <vector>

namespace kalvio::test {

// The units as tests/wine/run starts them for the tests under Wine (kalvio-sim's
// arguments, less the line).
inline const std::vector<std::string> kSensorUnit{"sensor", "--unit", "1", "--do", "concentration 19.51"};
inline const std::vector<std::string> kIndicatorUnit{
    "indicator", "--units", "5,7,9", "--unit", "1", "--do", "unit 5 concentration 13.57"};

}  // namespace kalvio::test
