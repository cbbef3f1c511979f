#include "app/DocumentOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/ui/Backend.h"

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

    // The window keeps serving its workers' updates and messages meanwhile.
    int status = 0;
    pid_t reaped = 0;
    const bool ended = ui::CurrentBackend().WaitServing(
        [&] {
            if (reaped == 0) reaped = ::waitpid(pid, &status, WNOHANG);
            return reaped != 0;
        },
        kHandOverBound);
    if (ended) return reaped == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
