#pragma once
#include <ostream>
#include <string>
#include <type_traits>

namespace kalvio::test {

// Base of table rows: the name shows in test names and failure reports instead of a
// byte dump of the row.
struct NamedCase {
    const char* name;
    template <typename Case>
    requires std::is_base_of_v<NamedCase, Case>
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

// For INSTANTIATE_TEST_SUITE_P: names each instance after its row.
inline constexpr auto kCaseName = [](const auto& info) { return std::string(info.param.name); };

}  // namespace kalvio::test
