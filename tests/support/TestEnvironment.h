#pragma once
#include <string>

namespace kalvio::test {

// Sets a variable of this process's environment, seen by the code under test and by
// the programs it starts.
void SetEnvironment(const char* name, const std::string& value);

}  // namespace kalvio::test
