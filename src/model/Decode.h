#pragma once
#include <cstdint>

#include "link/Frame.h"
#include "model/SensorMap.h"

namespace kalvio::model {

// Register `reg` of a reply to a read that started at register `first`: the big-endian
// word at 3 + 2(reg - first). 0 when it lies outside the buffer.
std::uint16_t RegisterWord(const link::FrameBuffer& reply, int first, int reg);

// A concentration word (hundredths of a percent) in percent, single precision.
float Concentration(std::uint16_t word);

// A threshold counts as exceeded when concentration + 0.5 > threshold, in floating point.
bool ThresholdExceeded(float concentration, int threshold);

// Bit `bit` of the state word's low byte.
bool StateFlag(std::uint16_t stateWord, sensor::StateBit bit);

}  // namespace kalvio::model
