/*
 * Sets the variable through _putenv_s, which removes it when the value is empty.
 */
#include "TestEnvironment.h"

#include <cstdlib>

namespace kalvio::test {

void SetEnvironment(const char* name, const std::string& value) { ::_putenv_s(name, value.c_str()); }

}  // namespace kalvio::test
