#pragma once
#include <cstdio>
#include <optional>

namespace kalvio::app {

// The program's answer to --version and --help, written to `out` before any window
// opens: the exit code, or nothing when the program should start as usual (every other
// argument is left to the window system).
std::optional<int> AnswerInfoOption(int argc, const char* const* argv, std::FILE* out);

}  // namespace kalvio::app
