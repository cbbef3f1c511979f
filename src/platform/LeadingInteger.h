#pragma once
#include <string_view>

namespace kalvio::platform {

// A numeric field's value: an optional sign and the digits at the start of the text.
// Text that does not begin with a number reads as 0, trailing characters are ignored,
// and numbers beyond the int range saturate instead of wrapping.
int LeadingInteger(std::string_view text);

}  // namespace kalvio::platform
