#include "app/DocumentOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

extern char** environ;

namespace kalvio::app {

namespace {

// xdg-open hands the document over and exits at once; one still running after this
// is showing the document itself and has succeeded as far as we can tell.
constexpr auto kHandOverBound = std::chrono::seconds(2);

DesktopOpener desktopOpener;
std::atomic<DocumentOpener*> installed{nullptr};

}  // namespace

bool DesktopOpener::Open(const std::filesystem::path& document) {
    const std::string path = std::filesystem::absolute(document).string();
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;

    const auto deadline = std::chrono::steady_clock::now() + kHandOverBound;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Reap it whenever it ends, so it leaves no zombie behind.
    std::thread([pid] {
        int ignored = 0;
        ::waitpid(pid, &ignored, 0);
    }).detach();
    return true;
}

DocumentOpener& CurrentDocumentOpener() {
    DocumentOpener* opener = installed.load();
    return opener != nullptr ? *opener : desktopOpener;
}

DocumentOpener* InstallDocumentOpener(DocumentOpener* opener) { return installed.exchange(opener); }

}  // namespace kalvio::app
