/*
 * Takes a unit's address from the named environment variable, or starts a unit when that is unset
 * or empty.
 */
#include "UnitProgram.h"

#include <cstdlib>

namespace kalvio::test {

UnitProgram::UnitProgram(const char* variable, Line line, const std::vector<std::string>& arguments) {
    const char* named = std::getenv(variable);
    if (named && *named) {
        address_ = named;
        return;
    }
    Start(line, arguments);
    // Added to the reason Start gave, so a skipped test shows both.
    if (address_.empty()) missing_ += " (no " + std::string(variable) + " named)";
}

}  // namespace kalvio::test
