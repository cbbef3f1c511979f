/*
 * Starts a program, tells without blocking whether it has ended, and finds the folder of the
 * running program. An ended child stays a zombie until it is reaped, which either Ended or the
 * thread started by LeaveRunning does.
 */
#include "platform/Process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <system_error>
#include <thread>

extern char** environ;

namespace kalvio::platform {

std::optional<ChildProcess> ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers reach into words, so words must be complete before this loop and outlive the
    // spawn call.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return std::nullopt;
    return ChildProcess(pid);
}

// A process id holds nothing to release.
ChildProcess::~ChildProcess() = default;

bool ChildProcess::Ended() {
    if (ended_) return true;
    int status = 0;
    const pid_t reaped = ::waitpid(static_cast<pid_t>(process_), &status, WNOHANG);
    if (reaped == 0) return false;
    // An error from waitpid also counts as ended, but not as succeeded; the same goes for a child
    // killed by a signal.
    ended_ = true;
    succeeded_ = reaped == process_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return true;
}

void ChildProcess::LeaveRunning() {
    if (ended_) return;
    // The pid is captured by value because the thread can outlive this object.
    std::thread([pid = static_cast<pid_t>(process_)] {
        int ignored = 0;
        ::waitpid(pid, &ignored, 0);
    }).detach();
}

std::filesystem::path ProgramDirectory() {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : program.parent_path();
}

}  // namespace kalvio::platform
