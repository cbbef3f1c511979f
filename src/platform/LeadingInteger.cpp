/*
 * Reads a leading number by hand, saturating as it goes: "-12ab" gives -12, a lone "+" gives 0.
 */
#include "platform/LeadingInteger.h"

#include <climits>

namespace kalvio::platform {

int LeadingInteger(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping at INT_MAX + 1 after each digit keeps the next multiplication within long long,
        // yet lets -2147483648 through exactly.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) return static_cast<int>(-value < INT_MIN ? INT_MIN : -value);
    return static_cast<int>(value > INT_MAX ? INT_MAX : value);
}

}  // namespace kalvio::platform
