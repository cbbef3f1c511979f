/*
 * Reads the line fault options, puts them into words and supplies the damage itself: changed
 * bytes, bursts of noise and the wait for an adapter's timer. ParseLineFault bounds each number
 * before storing it in LineFaults, which LineNoise then works from. Corruption and noise draw on
 * one generator state, so a run repeats only if the seed and the sequence of calls are the same.
 */
#include "LineFaults.h"

#include "Words.h"

namespace kalvio::sim {

const char* const kLineFaultUsage = R"(  --echo        the adapter echoes every byte the tool sends (an RS-485 adapter
                that hears its own transmitter)
  --latency MS  the adapter hands received bytes on every MS ms only (a USB
                adapter's latency timer, 16 ms by default on most)
  --corrupt N   one byte in N on the wire, either way, arrives changed
  --burst BYTES:MS  BYTES random bytes of noise every MS ms
  --seed N      seed of the corruption and the noise (default 1)
)";

int ParseLineFault(const std::string& word, const char* value, LineFaults& faults, std::string& error) {
    if (word == "--echo") {
        faults.echo = true;
        return 1;
    }
    long n = 0;
    // Leaves the parsed value in `n` on success. A null value, from an option that is the last
    // word, fails like a bad number and gets the same message.
    const auto number = [&](long least, long most) {
        if (value != nullptr && ParseInt(value, n) && n >= least && n <= most) return true;
        error = word + " takes a number " + std::to_string(least) + ".." + std::to_string(most);
        return false;
    };
    if (word == "--latency") {
        if (!number(1, 1000)) return -1;
        faults.latencyMs = static_cast<int>(n);
        return 2;
    }
    if (word == "--corrupt") {
        if (!number(1, 100000000)) return -1;
        faults.corruptOneIn = static_cast<int>(n);
        return 2;
    }
    if (word == "--seed") {
        if (!number(1, 0x7FFFFFFF)) return -1;
        faults.seed = static_cast<std::uint32_t>(n);
        return 2;
    }
    if (word == "--burst") {
        const std::string text = value != nullptr ? value : "";
        const std::size_t colon = text.find(':');
        long bytes = 0, every = 0;
        // The colon is tested first because the substr calls depend on its position. "12:500"
        // splits into 12 bytes and 500 ms.
        if (colon == std::string::npos || !ParseInt(text.substr(0, colon), bytes) ||
            !ParseInt(text.substr(colon + 1), every) || bytes < 1 || bytes > 256 || every < 10 || every > 600000) {
            error = "--burst takes BYTES:MS, 1..256 bytes every 10..600000 ms, e.g. 12:500";
            return -1;
        }
        faults.burstBytes = static_cast<int>(bytes);
        faults.burstEveryMs = static_cast<int>(every);
        return 2;
    }
    // `error` stays untouched here, so the caller can go on and try the word as something else.
    return 0;
}

std::string Describe(const LineFaults& f) {
    std::string out;
    const auto add = [&out](const std::string& part) { out += (out.empty() ? "" : ", ") + part; };
    if (f.echo) add("adapter echo");
    if (f.latencyMs > 0) add("latency timer " + std::to_string(f.latencyMs) + " ms");
    if (f.corruptOneIn > 0) add("1 byte in " + std::to_string(f.corruptOneIn) + " corrupted");
    // Both numbers must be set, the same condition LineFaults::Any uses.
    if (f.burstBytes > 0 && f.burstEveryMs > 0)
        add(std::to_string(f.burstBytes) + " bytes of noise every " + std::to_string(f.burstEveryMs) + " ms");
    return out;
}

// A zero state would stay zero for good, which is why the constructor turns seed 0 into 1. From
// any other state these steps never reach zero.
std::uint32_t LineNoise::Next() {
    // xorshift32: small, and the same run on every machine.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

void LineNoise::Corrupt(std::vector<std::uint8_t>& bytes) {
    if (faults_.corruptOneIn <= 0) return;
    // Each byte takes one draw and a changed byte a second one, so inserting a draw alters
    // everything after it. With corruptOneIn at 1 the remainder is always 0 and every byte
    // changes.
    for (std::uint8_t& b : bytes)
        if (Next() % static_cast<std::uint32_t>(faults_.corruptOneIn) == 0)
            b = static_cast<std::uint8_t>(b ^ (1u + Next() % 255u));  // never the byte itself
}

std::vector<std::uint8_t> LineNoise::Burst(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(Next());
    return bytes;
}

std::chrono::steady_clock::time_point HandedOnAt(std::chrono::steady_clock::time_point arrived,
                                                 std::chrono::steady_clock::time_point epoch,
                                                 std::chrono::milliseconds latency) {
    if (latency.count() <= 0 || arrived <= epoch) return arrived;
    const auto since = arrived - epoch;
    // Adding the latency less one nanosecond makes the integer division round up. With 16 ms, a
    // byte at 20 ms gets tick 2 and is handed on at 32 ms; one at exactly 16 ms gets tick 1 and
    // does not wait.
    const auto ticks = (since + latency - std::chrono::nanoseconds(1)) / latency;
    return epoch + ticks * latency;
}

}  // namespace kalvio::sim
