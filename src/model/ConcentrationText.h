#pragma once
#include <cstdint>
#include <string>

namespace kalvio::model {

// A concentration in percent with 4 significant digits: fixed form from 0.1 on (and
// for 0), exponent form below, trailing fraction zeros dropped but the point kept:
// 12.56, 12., 0.5, 5.e-002, 0.
std::string ConcentrationText(float percent);

// A live record's concentration word: "0.0" for 0, otherwise the word / 100 as above.
std::string RecordConcentrationText(std::uint16_t word);

}  // namespace kalvio::model
