#include "scan/ProbeTiming.h"

#include <algorithm>

namespace kalvio::scan {

using std::chrono::microseconds;

ProbeTiming TimingAt(int baud) {
    ProbeTiming t{};
    t.character = microseconds(10'000'000LL / std::max(baud, 1));
    t.request = t.character * kProbeRequestBytes;
    t.reply = t.character * kProbeReplyBytes;
    t.firstByte = t.request + kAnswerDelay + t.character;
    t.silence = t.character * 7 / 2;
    t.gap = std::max(t.silence, microseconds(20000));
    return t;
}

microseconds ScanFloor(int baud, int addresses) {
    const ProbeTiming t = TimingAt(baud);
    return (t.request + t.reply) * addresses;
}

}  // namespace kalvio::scan
