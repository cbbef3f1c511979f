#include "scan/LineScan.h"

#include <algorithm>
#include <array>

#include "link/LinkMessages.h"
#include "model/IndicatorMap.h"
#include "scan/LineProbe.h"

namespace kalvio::scan {

namespace {

using std::chrono::microseconds;

// Most lines run at 9600 or 19200; the slow speeds are the rare ones.
constexpr std::array<int, 5> kByCommonness{9600, 19200, 4800, 2400, 1200};
static_assert(kByCommonness.size() == model::indicator::kBaudRates.size(), "every speed of the units, once");

constexpr int kSecondLookAttempts = 2;
// What a busy machine adds to a measured time without any adapter.
constexpr microseconds kTimingNoise{2000};

// An address whose quick look gave an answer that needs a second, longer one. `Sound` as
// the reason: its request met another unit's answer on the line, so it was not heard.
struct Suspect {
    int address = 0;
    Found::Answer reason = Found::Answer::CrcErrors;
    int askedAddress = 0;
};

// One speed of a scan: a quick look at every address, then a second look at those that
// answered doubtfully or out of turn.
class SpeedScan {
public:
    SpeedScan(LineProbe& probe, int baud, const std::atomic<bool>& run, ScanObserver& observer, ScanResult& result)
        : probe_(probe),
          baud_(baud),
          timing_(TimingAt(baud)),
          secondLookWait_(timing_.firstByte + timing_.reply + kLateAnswerAllowance),
          slowUnitWait_(timing_.firstByte + timing_.reply + kSlowUnitAllowance),
          run_(run),
          observer_(observer),
          result_(result) {}

    // False once the port itself has failed: nothing more can be heard on it.
    bool QuickLook(int address) {
        Note(probe_.TakeStray(), previous_);
        const Answer a = probe_.Ask(address, kProbeFirst, kProbeCount, timing_.firstByte + adapterDelay_);
        previous_ = address;
        if (a.kind == Answer::Kind::PortFailed) return false;
        MeasureAdapter(a);
        if (a.kind == Answer::Kind::Registers || a.kind == Answer::Kind::Refused)
            Report({address, baud_, KindOf(address, a), Found::Answer::Sound, 0});
        else
            Note(a, address);
        return true;
    }

    void SecondLooks() {
        // A slow unit's answer may still be on its way to the last quick look.
        const auto listenUntil = std::chrono::steady_clock::now() + kLateUnitListen;
        while (run_) {
            const auto left = std::chrono::duration_cast<microseconds>(listenUntil - std::chrono::steady_clock::now());
            if (left <= microseconds(0)) break;
            const Answer a = probe_.TakeStray(std::min(left, microseconds(100000)));
            Note(a, previous_);
        }
        for (const Suspect& s : suspects_) {
            if (!run_) return;
            // A late answer of a unit already heard is no news of it.
            if (!Heard(s.address)) SecondLook(s);
        }
    }

private:
    // Asked with patience, an address answers soundly (a unit, late or not), with garbage
    // again (doubtful), or not at all: then the garbage came from elsewhere, and a frame
    // naming it is pinned on the address that makes it come.
    void SecondLook(const Suspect& s) {
        // Garbage on every look is a unit's; once is the line's noise, or one corrupted probe.
        bool garbled = true;
        const microseconds wait =
            (s.reason == Found::Answer::OtherAddress ? slowUnitWait_ : secondLookWait_) + adapterDelay_;
        for (int attempt = 0; attempt < kSecondLookAttempts && run_; ++attempt) {
            probe_.TakeStray();
            const Answer a = probe_.Ask(s.address, kProbeFirst, kProbeCount, wait);
            // A unit's garbled answer still begins with its address; noise seldom does.
            garbled = garbled && a.kind == Answer::Kind::CrcError && a.from == s.address;
            if (a.kind != Answer::Kind::Registers && a.kind != Answer::Kind::Refused) continue;
            MeasureAdapter(a);
            // Late is the unit's own habit, seen again now, not one slow moment of the machine,
            // nor the wait of an adapter that hands bytes on in batches.
            const bool late = a.firstByteAfter > timing_.lateAfter + adapterDelay_;
            Report({s.address, baud_, KindOf(s.address, a), late ? Found::Answer::Late : Found::Answer::Sound, 0});
            return;
        }
        if (!run_) return;
        if (garbled)
            Report({s.address, baud_, UnitKind::Other, Found::Answer::CrcErrors, 0});
        else if (s.reason == Found::Answer::OtherAddress)
            Report({s.address, baud_, UnitKind::Other, Found::Answer::OtherAddress, SourceOf(s)});
    }

    // The address whose question a frame naming `s.address` answers: the one being asked
    // when it came, or, answering late, the one before.
    int SourceOf(const Suspect& s) {
        for (int asked : {s.askedAddress, s.askedAddress - 1}) {
            if (asked < 1 || asked == s.address || !run_) continue;
            probe_.TakeStray();
            const Answer a = probe_.Ask(asked, kProbeFirst, kProbeCount, secondLookWait_);
            if (a.kind == Answer::Kind::OtherAddress && a.from == s.address) return asked;
        }
        return s.askedAddress;
    }

    // A sound frame from another address points at that address; bytes that are no
    // frame at the address being asked, or at the one before, answering late.
    void Note(const Answer& a, int asked) {
        if (a.kind == Answer::Kind::OtherAddress && a.from >= 1 && a.from <= 247) {
            Add({a.from, Found::Answer::OtherAddress, asked});
            // That answer was on the line with the request: the address asked gets
            // another look, and is no news if it stays silent then.
            if (asked >= 1 && asked != a.from) Add({asked, Found::Answer::Sound, 0});
            return;
        }
        if (a.kind != Answer::Kind::CrcError && a.kind != Answer::Kind::OtherAddress) return;
        for (int address : {asked, asked - 1})
            if (address >= 1) Add({address, Found::Answer::CrcErrors, 0});
    }

    // An adapter that holds bytes back (a latency timer, an echo's delay) delays every
    // answer alike: measured on the answers heard, it is allowed on every look after.
    // One that delays at all is taken to hold them for a whole period of its timer; an
    // answer later than that period is the unit's own delay, not the adapter's.
    void MeasureAdapter(const Answer& a) {
        const bool sound = a.kind == Answer::Kind::Registers || a.kind == Answer::Kind::Refused;
        const microseconds extra = a.echoAfter > microseconds(0) ? a.echoAfter - timing_.character
                                   : sound                       ? a.firstByteAfter - timing_.firstByte
                                                                 : microseconds(0);
        if (extra <= kTimingNoise) return;
        if (a.echoAfter > microseconds(0))
            adapterDelay_ = std::clamp(std::max(extra, kAdapterLatency), adapterDelay_, kMostAdapterDelay);
        else if (extra <= kAdapterLatency + kTimingNoise)
            adapterDelay_ = std::max(adapterDelay_, kAdapterLatency);
    }

    void Add(const Suspect& s) {
        const auto same = [&](const Suspect& o) { return o.address == s.address; };
        if (std::none_of(suspects_.begin(), suspects_.end(), same)) suspects_.push_back(s);
    }

    bool Heard(int address) const {
        return std::any_of(result_.found.begin(), result_.found.end(),
                           [&](const Found& f) { return f.baud == baud_ && f.address == address; });
    }

    // Both records can match by chance (a sensor unit whose threshold equals its
    // address); only an indicator unit has registers past the sensor unit's 40. The
    // question is rare, so it gets the second look's patience.
    UnitKind KindOf(int address, const Answer& a) {
        if (a.kind != Answer::Kind::Registers) return UnitKind::Other;
        const RecordMatch m = MatchRecord(address, baud_, a.words);
        if (m.sensor != m.indicator) return m.sensor ? UnitKind::Sensor : UnitKind::Indicator;
        if (!m.sensor) return UnitKind::Other;
        probe_.TakeStray();
        const Answer b = probe_.Ask(address, model::indicator::kEntryFirst, 1, secondLookWait_);
        if (b.kind == Answer::Kind::Registers) return UnitKind::Indicator;
        if (b.kind == Answer::Kind::Refused) return UnitKind::Sensor;
        return UnitKind::Other;
    }

    void Report(const Found& f) {
        result_.found.push_back(f);
        observer_.Heard(f);
    }

    LineProbe& probe_;
    const int baud_;
    const ProbeTiming timing_;
    const microseconds secondLookWait_;
    const microseconds slowUnitWait_;
    microseconds adapterDelay_{0};  // measured on this line's answers so far
    const std::atomic<bool>& run_;
    ScanObserver& observer_;
    ScanResult& result_;
    std::vector<Suspect> suspects_;
    int previous_ = 0;
};

}  // namespace

std::vector<int> SpeedOrder(int stored) {
    std::vector<int> order;
    if (std::find(kByCommonness.begin(), kByCommonness.end(), stored) != kByCommonness.end()) order.push_back(stored);
    for (int baud : kByCommonness)
        if (baud != stored) order.push_back(baud);
    return order;
}

ScanResult ScanLine(const ScanPlan& plan, const std::atomic<bool>& run, ScanObserver& observer) {
    ScanResult result;
    LineProbe probe;
    if (!probe.Open(plan.port, result.error)) return result;
    result.opened = true;
    const int first = std::clamp(plan.firstAddress, 1, 247);
    const int last = std::clamp(plan.lastAddress, first, 247);
    const int perSpeed = last - first + 1;
    const int total = perSpeed * static_cast<int>(plan.speeds.size());
    int done = 0;
    for (int baud : plan.speeds) {
        if (!run) break;
        if (!probe.SetSpeed(baud)) {
            result.error = link::link_text::kPortSetup;
            return result;
        }
        observer.Progress(done, total, baud);
        SpeedScan speed(probe, baud, run, observer, result);
        for (int address = first; address <= last && run; ++address) {
            if (!speed.QuickLook(address)) {
                result.error = link::link_text::PortMissing(platform::SerialPort::ShownName(plan.port));
                return result;
            }
            observer.Progress(++done, total, baud);
        }
        speed.SecondLooks();
    }
    result.stopped = !run;
    return result;
}

}  // namespace kalvio::scan
