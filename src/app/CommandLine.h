#pragma once
#include <cstdio>
#include <optional>

namespace kalvio::app {

// What the help says that belongs to one system's window program.
struct ProgramInfo {
    const char* name;         // as --version names it
    const char* usageTail;    // after the common options in the usage line
    const char* environment;  // the lines after "Environment:"
};

// The program's answer to --version and --help, written to `output()` (asked for only
// when there is an answer) before any window opens: the exit code, or nothing when the
// program should start as usual (every other argument is left to the window system).
std::optional<int> AnswerInfoOption(int argc, const char* const* argv, const ProgramInfo& program,
                                    std::FILE* (*output)());

}  // namespace kalvio::app
