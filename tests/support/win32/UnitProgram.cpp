#include "UnitProgram.h"

namespace kalvio::test {

// kalvio-sim is a Linux program: under Wine only the harness can start it.
void UnitProgram::Start(Line, const std::vector<std::string>&) { missing_ = "kalvio-sim runs beside Wine only"; }

}  // namespace kalvio::test
