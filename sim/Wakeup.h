#pragma once
#include <chrono>
#include <ctime>

namespace kalvio::sim {

// The time from now until `deadline`, none once it has passed, as ppoll() takes it.
timespec TimeUntil(std::chrono::steady_clock::time_point deadline);

// Lets a stopping thread wake server threads out of their waits at once.
class Wakeup {
public:
    Wakeup();
    ~Wakeup();
    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;

    void Signal();
    bool Signalled() const;
    // Unsignalled again, for a server that starts anew.
    void Reset();
    // A descriptor that turns readable once signalled, for poll().
    int Fd() const { return fd_; }
    // Sleeps for `duration` unless signalled first; false when signalled. Line timing
    // is a matter of fractions of a millisecond, so the wait is kept to the microsecond.
    bool SleepFor(std::chrono::microseconds duration) const;
    bool SleepUntil(std::chrono::steady_clock::time_point deadline) const;

private:
    int fd_ = -1;
};

}  // namespace kalvio::sim
