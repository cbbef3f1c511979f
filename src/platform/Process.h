#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kalvio::platform {

// A program this one started. Started directly, never through a shell, so no argument
// can turn into a command.
class ChildProcess {
public:
    // `program` is looked up on PATH; `arguments` follow it. Empty when it could not be
    // started.
    static std::optional<ChildProcess> Start(const std::string& program, const std::vector<std::string>& arguments);

    // Never blocks: true once the program has ended (it is then reaped).
    bool Ended();
    // Once ended: it exited by itself with status 0.
    bool Succeeded() const { return ended_ && succeeded_; }
    // Lets it run on; it is reaped whenever it ends, so it leaves no zombie behind.
    void LeaveRunning();

private:
    explicit ChildProcess(int pid) : pid_(pid) {}

    int pid_;
    bool ended_ = false;
    bool succeeded_ = false;
};

// The folder this program was started from; empty when the system does not say.
std::filesystem::path ProgramDirectory();

// A peer that drops a connection must give a failed write, not end the program. False
// when the signal could not be set up.
bool IgnoreBrokenPipes();

}  // namespace kalvio::platform
