/*
 * Turns a stop request into a readable eventfd, so that a thread waiting in ppoll wakes at once.
 * Signal leaves the descriptor readable until Reset, so one signal ends waits in several threads
 * and those begun later. SleepFor and Signalled both rest on SleepUntil, which returns true after
 * a full sleep and false on a signal.
 */
#include "Wakeup.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace kalvio::sim {

timespec TimeUntil(std::chrono::steady_clock::time_point deadline) {
    // Held at zero because ppoll rejects a negative time; 1.5 s left becomes 1 s and 500000000 ns.
    const auto left = std::max(std::chrono::nanoseconds(0), deadline - std::chrono::steady_clock::now());
    return {static_cast<time_t>(left.count() / 1'000'000'000), static_cast<long>(left.count() % 1'000'000'000)};
}

Wakeup::Wakeup() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

Wakeup::~Wakeup() {
    if (fd_ >= 0) ::close(fd_);
}

void Wakeup::Signal() {
    const std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(fd_, &one, sizeof one);
}

void Wakeup::Reset() {
    std::uint64_t count = 0;
    // Reading sets the count back to zero; with nothing signalled the non-blocking descriptor
    // returns at once.
    [[maybe_unused]] auto n = ::read(fd_, &count, sizeof count);
}

bool Wakeup::Signalled() const { return !SleepFor(std::chrono::milliseconds(0)); }

bool Wakeup::SleepFor(std::chrono::microseconds duration) const {
    return SleepUntil(std::chrono::steady_clock::now() + duration);
}

bool Wakeup::SleepUntil(std::chrono::steady_clock::time_point deadline) const {
    for (;;) {
        const timespec wait = TimeUntil(deadline);
        pollfd pfd{fd_, POLLIN, 0};
        const int n = ::ppoll(&pfd, 1, &wait, nullptr);
        if (n > 0) return false;
        if (n == 0) return true;
        // An interrupted wait goes round again for the rest only, since the deadline is absolute.
        if (errno != EINTR) return true;
    }
}

}  // namespace kalvio::sim
