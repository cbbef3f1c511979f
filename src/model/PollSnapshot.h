#pragma once
#include <array>
#include <cstdint>

#include "link/Frame.h"
#include "platform/Calendar.h"
#include "model/SensorMap.h"

namespace kalvio::model {

// Registers 0..31 as one poll read them: everything a procedure changes on a sensor
// unit, as found.
using PollWords = std::array<std::uint16_t, sensor::kPollCount>;

// The day the unit's calibration record holds (registers 19..21).
inline platform::CalendarDate CalibrationDay(const PollWords& words) {
    return {words[sensor::kCalibrationYear], words[sensor::kCalibrationMonth], words[sensor::kCalibrationDay]};
}

// What one poll of a sensor unit (registers 0..31 in one read) yields.
struct PollSnapshot {
    int threshold1 = 0;
    int threshold2 = 0;
    std::uint16_t adcCode1 = 0;
    std::uint16_t adcCode2 = 0;
    std::uint16_t dacCode = 0;
    float concentration = 0.0f;  // percent
    std::uint16_t stateWord = 0;
    PollWords words{};
};

// Decodes a reply to the poll read, whatever register base it was read at.
PollSnapshot DecodePollSnapshot(const link::FrameBuffer& reply);

}  // namespace kalvio::model
