/*
 * Picks register words out of replies and turns them into percentages, flags and threshold
 * results.
 */
#include "model/Decode.h"

namespace kalvio::model {

std::uint16_t RegisterWord(const link::FrameBuffer& reply, int first, int reg) {
    return link::ReplyWord(reply, reg - first);
}

float Concentration(std::uint16_t word) { return static_cast<float>(word) / 100.0f; }

// A threshold of 5 is exceeded above 4.5, and a threshold of 0 already at concentration 0.
bool ThresholdExceeded(float concentration, int threshold) {
    return static_cast<double>(concentration) + 0.5 > threshold;
}

bool StateFlag(std::uint16_t stateWord, sensor::StateBit bit) { return (stateWord >> bit & 1u) != 0; }

}  // namespace kalvio::model
