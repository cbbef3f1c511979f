#pragma once
#include <string>

#include "SharedLine.h"

namespace kalvio::sim {

// One unit of "kalvio-sim line": KIND:ADDRESS:BAUD[:late=MS], e.g. sensor:5:9600 or
// indicator:7:19200:late=40. False with `error` set for anything else.
struct LineUnitSpec {
    SharedLine::Unit unit;
    int lateMs = 0;  // the unit answers this much after the request
};
bool ParseLineUnit(const std::string& text, LineUnitSpec& spec, std::string& error);

// "kalvio-sim line [--pty PATH] [LINE FAULT...] UNIT...": several units on one pseudo-terminal, each at
// its own speed, until SIGINT or SIGTERM. `argv` holds the words after "line".
int RunLine(int argc, char** argv);

}  // namespace kalvio::sim
