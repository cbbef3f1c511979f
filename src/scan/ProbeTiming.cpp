#include "scan/ProbeTiming.h"

#include <algorithm>

namespace kalvio::scan {

using std::chrono::microseconds;

namespace {
// Above 19200 baud the silence is fixed rather than 3.5 characters.
constexpr microseconds kLeastSilence{1750};
}  // namespace

ProbeTiming TimingAt(int baud) {
    const long long perSecond = std::max(baud, 1);
    ProbeTiming t{};
    t.character = microseconds(10'000'000LL / perSecond);
    t.request = t.character * kProbeRequestBytes;
    t.reply = t.character * kProbeReplyBytes;
    // Rounded up: a microsecond short is a silence a unit does not count as one.
    t.silence = std::max(microseconds((35'000'000LL + perSecond - 1) / perSecond), kLeastSilence);
    t.firstByte = t.request + t.silence + kAnswerDelay + t.character;
    t.lateAfter = t.firstByte + kAdapterLatency;
    t.gap = std::max(t.silence, microseconds(20000));
    return t;
}

microseconds ScanFloor(int baud, int addresses) { return TimingAt(baud).firstByte * addresses; }

}  // namespace kalvio::scan
