#pragma once
#include <atomic>
#include <string>
#include <vector>

#include "scan/UnitIdentity.h"

namespace kalvio::scan {

// A unit the scan heard, or a doubtful answer it could not pin on a unit.
struct Found {
    enum class Answer {
        Sound,         // answered in time with a sound frame
        Late,          // answered soundly, but later than the quick look waits, also when asked again
        CrcErrors,     // answers that never passed the CRC
        OtherAddress,  // a sound frame naming this address came while another was asked;
                       // asked itself, it did not answer
    };
    int address = 0;
    int baud = 0;
    UnitKind kind = UnitKind::Other;
    Answer answer = Answer::Sound;
    int askedAddress = 0;  // OtherAddress: the address being asked when the frame came

    bool Doubtful() const { return answer == Answer::CrcErrors || answer == Answer::OtherAddress; }
};

struct ScanPlan {
    std::string port;
    std::vector<int> speeds;  // in the order they are scanned
    int firstAddress = 1;
    int lastAddress = 247;
};

// The line speeds of both kinds of unit, `stored` first (when it is one of them), then
// the common ones.
std::vector<int> SpeedOrder(int stored);

// Told of the scan's progress from the thread that runs it.
class ScanObserver {
public:
    virtual ~ScanObserver() = default;
    // `done` of `total` addresses asked, counted over all speeds; `baud` is being scanned.
    virtual void Progress(int done, int total, int baud) = 0;
    virtual void Heard(const Found& found) = 0;
};

struct ScanResult {
    bool opened = false;
    std::string error;  // why the port could not be opened or set up
    bool stopped = false;
    std::vector<Found> found;  // in the order heard
};

// Scans the plan's addresses at each of its speeds. Returns soon after `run` is
// cleared: each probe is bounded by the line's timing, the longest by a few hundred
// milliseconds.
ScanResult ScanLine(const ScanPlan& plan, const std::atomic<bool>& run, ScanObserver& observer);

}  // namespace kalvio::scan
