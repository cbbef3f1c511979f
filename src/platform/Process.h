#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kalvio::platform {

// A program this one started. Started directly, never through a shell, so no argument
// can turn into a command.
class ChildProcess {
public:
    // `program` is looked up on PATH; `arguments` follow it. Empty when it could not be
    // started.
    static std::optional<ChildProcess> Start(const std::string& program, const std::vector<std::string>& arguments);

    ChildProcess(ChildProcess&& other) noexcept
        : process_(std::exchange(other.process_, kNoProcess)), ended_(other.ended_), succeeded_(other.succeeded_) {}
    ChildProcess& operator=(ChildProcess&&) = delete;
    // Not defaulted here: the Win32 form closes the process handle.
    ~ChildProcess();  // NOLINT(performance-trivially-destructible)

    // Never blocks: true once the program has ended (it is then reaped).
    bool Ended();
    // Once ended: it exited by itself with status 0.
    bool Succeeded() const { return ended_ && succeeded_; }
    // Lets it run on; it is reaped whenever it ends, so it leaves no zombie behind.
    void LeaveRunning();

private:
    // A process id on POSIX, a process handle on Windows.
    static constexpr std::intptr_t kNoProcess = -1;
    explicit ChildProcess(std::intptr_t process) : process_(process) {}

    std::intptr_t process_;
    bool ended_ = false;
    bool succeeded_ = false;
};

// The folder this program was started from; empty when the system does not say.
std::filesystem::path ProgramDirectory();

}  // namespace kalvio::platform
