#pragma once
#include <cstdio>
#include <functional>

#include "app/CommandLine.h"

namespace kalvio::app {

// What the window program does differently on each system (posix/WindowSystem.cpp
// shows its windows through Qt, win32/WindowSystem.cpp through Windows itself).

// The program's name and the help lines that are this system's own.
extern const ProgramInfo kThisProgram;

// Where --version and --help write, ready to be written to.
std::FILE* InfoOutput();

// Nothing, or the reason the windows cannot be shown here (written before any is tried).
const char* MissingDisplay();

// Runs `body` as the window thread, with every dialog and message box shown in this
// system's windows and the program's icon on them; returns what `body` returns.
int RunWindowed(int& argc, char** argv, const std::function<int()>& body);

}  // namespace kalvio::app
