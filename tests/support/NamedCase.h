#pragma once
#include <ostream>
#include <string>

namespace kalvio::test {

// Base of table rows: the name shows in test names and failure reports instead of a
// byte dump of the row.
struct NamedCase {
    const char* name;
    friend void PrintTo(const NamedCase& c, std::ostream* os) { *os << c.name; }
};

// For INSTANTIATE_TEST_SUITE_P: names each instance after its row.
inline constexpr auto kCaseName = [](const auto& info) { return std::string(info.param.name); };

}  // namespace kalvio::test
