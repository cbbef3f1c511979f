/*
 * Sets the variable through setenv, replacing a value it already has.
 */
#include "TestEnvironment.h"

#include <cstdlib>

namespace kalvio::test {

void SetEnvironment(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

}  // namespace kalvio::test
