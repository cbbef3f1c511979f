/*
 * Answers the informational options and leaves all other arguments alone. Arguments are read from
 * left to right and the first one recognised decides the text, so `--help --version` prints only
 * the help.
 */
#include "app/CommandLine.h"

#include <string_view>

namespace kalvio::app {

namespace {

constexpr const char* kAbout = R"(
Kalvio commissions, adjusts and watches gas-detection sensor units (ДЕКТА 05 / БС-К4)
and indicator units (БИ - К4) over Modbus RTU (serial lines) and Modbus TCP.
Started without options it asks for the device type and opens that unit's console.

  -h, --help     this text
  --version      the program's version

Environment:
  KALVIO_LOOPBACK_ONLY  1: connect to loopback addresses only
  KALVIO_TRACE          set: the link's diagnostic lines go to standard error
)";

}  // namespace

std::optional<int> AnswerInfoOption(int argc, const char* const* argv, const ProgramInfo& program,
                                    std::FILE* (*output)()) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--version") {
            // KALVIO_VERSION is pasted into the format string at compile time, so it has to be a
            // string literal without a percent sign.
            std::fprintf(output(), "%s " KALVIO_VERSION "\n", program.name);
            return 0;
        }
        if (arg == "--help" || arg == "-h") {
            std::FILE* out = output();
            std::fprintf(out, "usage: %s [--help] [--version]%s\n", program.name, program.usageTail);
            // This text ends under its "Environment:" heading, so the system's own lines must be
            // written straight after it.
            std::fputs(kAbout, out);
            std::fputs(program.environment, out);
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace kalvio::app
