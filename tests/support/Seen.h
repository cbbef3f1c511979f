#pragma once
#include <cstdint>
#include <ostream>
#include <vector>

namespace kalvio::test {

// (function, first register, count, a write's values) of each request, for comparing sequences.
struct Seen {
    int function, first, count;
    std::vector<std::uint16_t> values;
    friend bool operator==(const Seen&, const Seen&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Seen& s) {
        os << "{fn " << s.function << " @" << s.first << " n" << s.count << " [";
        for (auto v : s.values) os << v << ' ';
        return os << "]}";
    }
};

}  // namespace kalvio::test
