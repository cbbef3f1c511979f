// The kalvio-app program itself, started as a user would start it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace kalvio::test {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    // Stays -1 when the program could not be started or did not exit by itself.
    int status = -1;
    std::string output;  // standard output and error together
};

// Runs the program beside this test with only `environment`, and no input.
Outcome RunProgram(std::vector<std::string> environment, std::vector<std::string> arguments = {}) {
    // Resolved from the running test's own executable, so the working directory does not matter.
    const std::string program = (fs::canonical("/proc/self/exe").parent_path() / "kalvio-app").string();
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    // The child performs these actions in the order they are added. Both output streams share one
    // pipe, and input comes from /dev/null, so a read ends at once instead of waiting.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Both lists hold pointers into the strings of the by-value parameters, which live until the
    // function returns, and each has to end with a null pointer.
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    Outcome outcome;
    char buffer[256];
    // Reading ends when no write end of the pipe is open, which is why the parent has closed its
    // own copy first. Draining the pipe before waitpid also keeps a child with much output from
    // blocking on a full pipe while the parent waits for it.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) outcome.output.append(buffer, n);
    ::close(pipeFds[0]);
    if (spawned != 0) return outcome;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // An exit with code 1 gives 1, while death by a signal gives -1.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

TEST(KalvioAppProgram, WithoutADisplaySaysSoPlainlyAndEnds) {
    const char* home = std::getenv("KALVIO_CONFIG_HOME");
    // The child gets just these three variables, so a display set for the test run does not reach
    // it.
    const Outcome outcome = RunProgram({std::string("KALVIO_CONFIG_HOME=") + (home ? home : "/nonexistent"),
                                        "KALVIO_LOOPBACK_ONLY=1", "PATH=/usr/bin:/bin"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.output.find("no display"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("QT_QPA_PLATFORM"), std::string::npos) << outcome.output;
}

// Asked on a machine without a display, as package checks and scripts do.
TEST(KalvioAppProgram, AnswersVersionAndHelpWithoutADisplay) {
    const Outcome version = RunProgram({"KALVIO_LOOPBACK_ONLY=1"}, {"--version"});
    EXPECT_EQ(version.status, 0);
    // Compares the whole text, so a stray warning on standard error would fail it too.
    EXPECT_EQ(version.output, "kalvio-app " KALVIO_VERSION "\n");
    for (const char* option : {"--help", "-h"}) {
        // The help option comes last, so it has to be recognised behind other arguments.
        const Outcome help = RunProgram({"KALVIO_LOOPBACK_ONLY=1"}, {"-platform", "offscreen", option});
        EXPECT_EQ(help.status, 0) << option;
        EXPECT_TRUE(help.output.starts_with("usage: kalvio-app")) << help.output;
        EXPECT_NE(help.output.find("--version"), std::string::npos) << help.output;
    }
}

}  // namespace
}  // namespace kalvio::test
