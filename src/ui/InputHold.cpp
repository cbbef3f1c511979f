#include "ui/InputHold.h"

#include <atomic>
#include <mutex>
#include <set>

namespace kalvio::ui {
namespace {
std::atomic<std::uint64_t> lastRunNumber{0};

// Holds come and go on several threads (a worker's box beside the window's wait), so
// they are kept as a set, not a stack.
std::mutex holdsMutex;
std::multiset<std::uint64_t>& Holds() {
    static std::multiset<std::uint64_t> holds;
    return holds;
}
}  // namespace

InputHold::InputHold() : lastRun_(lastRunNumber.load()) {
    const std::lock_guard lock(holdsMutex);
    Holds().insert(lastRun_);
}

InputHold::~InputHold() {
    const std::lock_guard lock(holdsMutex);
    Holds().erase(Holds().find(lastRun_));
}

std::uint64_t NumberNextRun() { return ++lastRunNumber; }

bool CommandsHeld(std::uint64_t run) {
    const std::lock_guard lock(holdsMutex);
    return !Holds().empty() && run <= *Holds().rbegin();
}

bool InputHeld() {
    const std::lock_guard lock(holdsMutex);
    return !Holds().empty();
}

}  // namespace kalvio::ui
