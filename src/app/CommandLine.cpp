#include "app/CommandLine.h"

#include <string_view>

namespace kalvio::app {

namespace {

constexpr const char* kHelp = R"(usage: kalvio-app [--help] [--version] [Qt options]

Kalvio commissions, adjusts and watches gas-detection sensor units (ДЕКТА 05 / БС-К4)
and indicator units (БИ - К4) over Modbus RTU (serial lines) and Modbus TCP.
Started without options it asks for the device type and opens that unit's console.

  -h, --help     this text
  --version      the program's version

Environment:
  KALVIO_CONFIG_HOME    folder of the settings (else $XDG_CONFIG_HOME, else ~/.config)
  KALVIO_DEVICE_ROOT    folder searched for serial ports (else /dev)
  KALVIO_LOOPBACK_ONLY  1: connect to loopback addresses only
  KALVIO_TRACE          set: the link's diagnostic lines go to standard error
  QT_QPA_PLATFORM       Qt's window system, e.g. offscreen to run without a display
  QT_SCALE_FACTOR       scale of every window, e.g. 2 on a high-density screen
)";

}  // namespace

std::optional<int> AnswerInfoOption(int argc, const char* const* argv, std::FILE* out) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--version") {
            std::fputs("kalvio-app " KALVIO_VERSION "\n", out);
            return 0;
        }
        if (arg == "--help" || arg == "-h") {
            std::fputs(kHelp, out);
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace kalvio::app
