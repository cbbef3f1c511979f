#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// What the line and the PC's adapter do to bytes besides the units' own faults: the
// lines engineers meet in the field.
namespace kalvio::sim {

struct LineFaults {
    bool echo = false;       // an RS-485 adapter hands the PC back what it sends
    int latencyMs = 0;       // a USB adapter hands received bytes on at this tick only
    int corruptOneIn = 0;    // one byte in this many on the wire, either way, arrives changed
    int burstBytes = 0;      // a burst of noise this long ...
    int burstEveryMs = 0;    // ... this often, heard by the units and the PC alike
    std::uint32_t seed = 1;  // of the corruption and the noise: a run can be played again

    bool Any() const { return echo || latencyMs > 0 || corruptOneIn > 0 || (burstBytes > 0 && burstEveryMs > 0); }
};

// Reads one option of "kalvio-sim line" (`word`, and `value` when it takes one) into
// `faults`. Returns how many words it used (0: not a line fault; -1: bad value, `error`
// set).
int ParseLineFault(const std::string& word, const char* value, LineFaults& faults, std::string& error);
// The options as "kalvio-sim line --help" lists them.
extern const char* const kLineFaultUsage;
// One line saying which faults the line plays; empty when none.
std::string Describe(const LineFaults& faults);

// The byte-level side of the faults, one instance per line.
class LineNoise {
public:
    explicit LineNoise(const LineFaults& faults) : faults_(faults), state_(faults.seed ? faults.seed : 1) {}
    // Changes bytes of `bytes` at the fault's rate.
    void Corrupt(std::vector<std::uint8_t>& bytes);
    // `count` random bytes.
    std::vector<std::uint8_t> Burst(std::size_t count);

private:
    std::uint32_t Next();
    LineFaults faults_;
    std::uint32_t state_;
};

// When a USB adapter with a latency timer of `latency` hands on a byte that has crossed
// the wire at `arrived`: at the next tick of its free-running timer.
std::chrono::steady_clock::time_point HandedOnAt(std::chrono::steady_clock::time_point arrived,
                                                 std::chrono::steady_clock::time_point epoch,
                                                 std::chrono::milliseconds latency);

}  // namespace kalvio::sim
