#pragma once
#include <chrono>

namespace kalvio::scan {

// The probe every address gets: registers 0..3, which hold the address and speed
// record of either kind of unit.
constexpr int kProbeFirst = 0;
constexpr int kProbeCount = 4;
constexpr int kProbeRequestBytes = 8;
constexpr int kProbeReplyBytes = 5 + 2 * kProbeCount;

// How long a probe waits at one line speed. A scan asks up to 247 addresses that
// mostly stay silent, so the wait for a silent one decides the scan's length: it is
// what the line itself takes, not the link's generous bound.
struct ProbeTiming {
    std::chrono::microseconds character;  // one byte on the wire: ten bits
    std::chrono::microseconds request;    // the probe going out
    std::chrono::microseconds reply;      // its answer coming back
    // The line's silence between frames: 3.5 characters, at least 1.75 ms. A unit takes
    // a request to have ended only after it, and a request that follows less of it
    // after the line's last byte runs into that byte's frame.
    std::chrono::microseconds silence;
    // From the start of the request until the answer's first byte has arrived at a unit
    // wired straight to the port: the request, the unit's silence, its answer delay and
    // one character. The quick look waits this long.
    std::chrono::microseconds firstByte;
    // An answer whose first byte comes later than this is late: the first byte's time
    // with a USB adapter's latency timer added, which a sound unit behind one meets.
    std::chrono::microseconds lateAfter;
    // A gap this long inside what arrives ends an answer. Adapters hand bytes on in
    // bursts, so it is far longer than the line's own silence.
    std::chrono::microseconds gap;
};

// The longest a unit may take between the end of a request and its answer and still
// count as answering in time; one that answers later is found on the second look.
constexpr std::chrono::microseconds kAnswerDelay{5000};
// A USB serial adapter hands received bytes on when its latency timer runs out: 16 ms
// unless set otherwise.
constexpr std::chrono::microseconds kAdapterLatency{16000};
// The second look at an address that gave a doubtful or misplaced answer waits this
// much beyond the exchange itself.
constexpr std::chrono::microseconds kLateAnswerAllowance{300000};

// A sound frame naming an address that did not answer in time may come from a slow
// unit: the second look at it waits as long as the console would for its answer.
constexpr std::chrono::microseconds kSlowUnitAllowance{2100000};
// After the quick looks at one speed the line is listened to this long more, so a unit
// that answers up to a second after its request is heard at the last addresses too.
constexpr std::chrono::microseconds kLateUnitListen{1100000};
// The most an adapter is taken to hold bytes back; more is the unit's own delay.
constexpr std::chrono::microseconds kMostAdapterDelay{100000};

ProbeTiming TimingAt(int baud);

// What no scan of 247 addresses at `baud` that asks one address at a time can beat:
// each address's request on the wire, the silence a unit needs before it may answer,
// and the rest of the quick look, the answer delay and the first character an answer
// would take. A silent address costs no less, and the next request needs that silence
// on the line anyway.
std::chrono::microseconds ScanFloor(int baud, int addresses = 247);

}  // namespace kalvio::scan
