/*
 * Decodes one poll reply into named fields, with the concentration converted to percent, and also
 * keeps all 32 words raw, so a caller can reach registers that have no field, such as the
 * calibration date.
 */
#include "model/PollSnapshot.h"

#include "model/Decode.h"
#include "model/SensorMap.h"

namespace kalvio::model {

PollSnapshot DecodePollSnapshot(const link::FrameBuffer& reply) {
    using namespace sensor;
    auto word = [&](int reg) { return RegisterWord(reply, kPollFirst, reg); };
    PollSnapshot s;
    s.threshold1 = word(kThreshold1);
    s.threshold2 = word(kThreshold2);
    s.adcCode1 = word(kAdcCode1);
    s.adcCode2 = word(kAdcCode2);
    s.dacCode = word(kDacCode);
    s.concentration = Concentration(word(kConcentration));
    s.stateWord = word(kStateWord);
    for (int reg = 0; reg < kPollCount; ++reg) s.words[static_cast<std::size_t>(reg)] = word(kPollFirst + reg);
    return s;
}

}  // namespace kalvio::model
