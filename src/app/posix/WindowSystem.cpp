/*
 * Supplies the Qt side of the window program: its help lines, output stream, display check and
 * windowed run. MissingDisplay uses only the environment, so it can be asked before Qt is started.
 */
#include "app/WindowSystem.h"

#include <cstdlib>

#include "ui/qt/QtApplication.h"
#include "resources/Resources.h"
#include "resources/ids/SharedIds.h"

namespace kalvio::app {

namespace {

// A variable set to an empty string counts as not set, so `DISPLAY=` does not pass for a display.
bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

const ProgramInfo kThisProgram{"kalvio-app", " [Qt options]",
                               R"(  KALVIO_CONFIG_HOME    folder of the settings (else $XDG_CONFIG_HOME, else ~/.config)
  KALVIO_DEVICE_ROOT    folder searched for serial ports (else /dev)
  QT_QPA_PLATFORM       Qt's window system, e.g. offscreen to run without a display
  QT_SCALE_FACTOR       scale of every window, e.g. 2 on a high-density screen
)"};

std::FILE* InfoOutput() { return stdout; }

// Without a display Qt would abort with a terse message; say what to do instead.
const char* MissingDisplay() {
    // QT_QPA_PLATFORM is enough alone, since Qt can run offscreen. Only presence is checked, not
    // whether the display answers.
    if (Set("QT_QPA_PLATFORM") || Set("DISPLAY") || Set("WAYLAND_DISPLAY")) return nullptr;
    return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
           "Run it on a desktop, or set QT_QPA_PLATFORM (for example offscreen or vnc).\n";
}

int RunWindowed(int& argc, char** argv, const std::function<int()>& body) {
    return qt::RunQtApplication(argc, argv, resources::IconById(ids::kProgramIcon), body);
}

}  // namespace kalvio::app
