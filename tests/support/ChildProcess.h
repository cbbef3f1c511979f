#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace kalvio::test {

// A program run by a test, its stdout and stderr read through one pipe.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& argv);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    // Reads output until it contains `text` or `timeout` passes; true when it does.
    bool WaitForOutput(const std::string& text, std::chrono::milliseconds timeout);
    const std::string& Output() const { return output_; }
    void Signal(int signal);
    // Waits for the exit; the exit code, 128 + signal, or -1 after `timeout` (then killed).
    int Wait(std::chrono::milliseconds timeout);

    // Runs to the end and returns the exit code; output in `output`.
    static int Run(const std::vector<std::string>& argv, std::string& output, std::chrono::milliseconds timeout);

private:
    void ReadAvailable(int timeoutMs);

    int pid_ = -1;
    int out_ = -1;
    std::string output_;
};

}  // namespace kalvio::test
