/*
 * Sends each wait to the installed sleeper, or to the real thread sleep when none is installed;
 * the pointer is not owned.
 */
#include "platform/Sleeper.h"

#include <atomic>
#include <thread>

namespace kalvio::platform {
namespace {
std::atomic<Sleeper*> installed{nullptr};
}

void SleepFor(std::chrono::milliseconds duration) {
    if (Sleeper* sleeper = installed.load()) {
        sleeper->Sleep(duration);
        return;
    }
    std::this_thread::sleep_for(duration);
}

Sleeper* InstallSleeper(Sleeper* sleeper) { return installed.exchange(sleeper); }

}  // namespace kalvio::platform
