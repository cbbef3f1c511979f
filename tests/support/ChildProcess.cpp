/*
 * Starts a program with its output on a pipe and gathers what it writes in output_, which only
 * grows. The pipe is read only inside the waiting calls, so output appears there and not by
 * itself. pid_ is positive from a successful start until Wait has reaped the child, and the
 * destructor kills and reaps a child still held.
 */
#include "ChildProcess.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kalvio::test {

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 lose the close-on-exec flag, while the pipe's own two descriptors
    // keep it and close in the child.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) pid_ = pid;
    // The parent's write end has to be closed too, or the pipe would never report its end. After a
    // failed start pid_ stays -1.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    out_ = fds[0];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
}

void ChildProcess::ReadAvailable(int timeoutMs) {
    pollfd pfd{out_, POLLIN, 0};
    if (::poll(&pfd, 1, timeoutMs) <= 0) return;
    char buffer[4096];
    const ssize_t n = ::read(out_, buffer, sizeof buffer);
    if (n > 0)
        output_.append(buffer, static_cast<std::size_t>(n));
    else if (timeoutMs > 0)
        ::usleep(1000);  // closed: do not spin
}

bool ChildProcess::WaitForOutput(const std::string& text, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The whole output is searched each time, so a text split over two reads is still found.
    while (output_.find(text) == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        ReadAvailable(static_cast<int>(std::min<long>(left.count(), 50)));
    }
    return true;
}

void ChildProcess::Signal(int signal) {
    if (pid_ > 0) ::kill(pid_, signal);
}

int ChildProcess::Wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (pid_ > 0) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // A reaped pid may be reused by the system, so Signal and the destructor must no
            // longer see it.
            pid_ = -1;
            ReadAvailable(0);
            while (true) {  // what is left in the pipe
                const auto before = output_.size();
                ReadAvailable(10);
                if (output_.size() == before) break;
            }
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        // On timeout pid_ is kept, so the caller can wait again or leave the kill to the
        // destructor.
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        // Reading while waiting keeps a child that writes a lot from blocking on a full pipe and
        // never exiting.
        ReadAvailable(10);
    }
    return -1;
}

int ChildProcess::Run(const std::vector<std::string>& argv, std::string& output, std::chrono::milliseconds timeout) {
    ChildProcess child(argv);
    if (!child.Started()) return -1;
    // After a timeout the output so far is still handed over, and the child is killed as it goes
    // out of scope.
    const int rc = child.Wait(timeout);
    output = child.Output();
    return rc;
}

}  // namespace kalvio::test
