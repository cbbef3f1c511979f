#pragma once
#include <sys/wait.h>
#include <unistd.h>

namespace kalvio::test {

// Runs `body` in a forked child process; the child's exit code is what `body` returns.
template <typename Body>
pid_t Fork(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    return pid;
}

// Waits for the child: its exit code, 128 + the signal that ended it, or -1.
inline int ExitCode(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace kalvio::test
