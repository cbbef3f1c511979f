#pragma once
#include <atomic>
#include <chrono>
#include <optional>
#include <string>

#include "link/HeldReport.h"
#include "link/PortPlace.h"

namespace kalvio::console {

// How a console's polling worker meets failed cycles. Off (the default), a failure is
// told in the link's message box and polling stops, as it always did; on (watch mode),
// no box opens and polling goes on, the values are marked stale, and the console's link
// line says when the last good reading was and what failed. Either way the link line
// says what to try when the unit does not answer at all, and that polling resumes by
// itself when a pulled adapter's port returns.
class PollWatch {
public:
    using Clock = std::chrono::system_clock;

    explicit PollWatch(bool watchMode) : watch_(watchMode) {}
    bool On() const { return watch_; }

    // Held around one cycle's exchanges: in watch mode the link's failure texts are
    // dropped; otherwise they show when the cycle ends, as before.
    class Cycle {
    public:
        explicit Cycle(const PollWatch& watch) : drop_(watch.On()) {}
        ~Cycle();
        Cycle(const Cycle&) = delete;
        Cycle& operator=(const Cycle&) = delete;
        // Why the cycle's first failed exchange failed.
        std::string Why() const;

    private:
        link::HeldReport held_;
        bool drop_;
    };

    // The link line after a good cycle, or after a failed one (`why`, from the cycle;
    // `lost` when the port went away with its adapter).
    std::string Succeeded(Clock::time_point at);
    std::string Failed(Clock::time_point at, const std::string& why, bool lost);
    // Whether the values shown are older than the last cycle.
    bool Stale() const { return stale_; }

    // "Прибор не отвечает: ..." what to try when a unit does not answer at all.
    static const char* const kSilentHint;

private:
    const bool watch_;
    bool stale_ = false;
    std::optional<Clock::time_point> lastGood_;
    std::optional<Clock::time_point> lastFailure_;
    std::string lastWhy_;
};

// In watch mode Enter or Escape asks before it ends a console's watch: a reflex key
// must not end a night's watch. True when the console may close.
bool MayEndWatch(bool watching);

// Waits, while `run` is set, until a lost port is among the machine's serial lines
// again; true when it is. Woken by the system's device notifications, and looks again
// at least every `recheck` where there are none.
bool WaitForPort(const link::PortPlace& place, const std::atomic<bool>& run,
                 std::chrono::milliseconds recheck = std::chrono::milliseconds(250));

}  // namespace kalvio::console
