#include "app/WindowSystem.h"

#include <windows.h>

#include "ui/win32/Win32Backend.h"

namespace kalvio::app {

const ProgramInfo kThisProgram{"kalvio", "", R"(
The settings are kept in the registry, HKEY_CURRENT_USER\Software\Morvel\Kalvio.
)"};

// A window program gets no console of its own. Started from one with its output not
// redirected, it writes to that console, so --version and --help are seen there.
std::FILE* InfoOutput() {
    if (GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_UNKNOWN && AttachConsole(ATTACH_PARENT_PROCESS))
        std::freopen("CONOUT$", "w", stdout);
    return stdout;
}

// Windows always has its desktop.
const char* MissingDisplay() { return nullptr; }

int RunWindowed(int&, char**, const std::function<int()>& body) {
    win32ui::Win32Backend backend;
    return body();
}

}  // namespace kalvio::app
