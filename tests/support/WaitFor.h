#pragma once
#include <chrono>
#include <functional>
#include <thread>

namespace kalvio::test {

// Polls `done` until it holds or `bound` runs out; for a thread other than the window's.
inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds bound = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace kalvio::test
