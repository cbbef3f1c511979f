#pragma once
#include <chrono>

namespace kalvio::platform {

// Every wait of the link goes through one replaceable sleeper, so tests can see the
// waits that were asked for without spending them.
class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void Sleep(std::chrono::milliseconds duration) = 0;
};

void SleepFor(std::chrono::milliseconds duration);

// Installs a process-wide sleeper; nullptr restores real sleeping. Returns the previous one.
Sleeper* InstallSleeper(Sleeper* sleeper);

}  // namespace kalvio::platform
