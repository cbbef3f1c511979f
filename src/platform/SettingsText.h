#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The text of a settings file: one Name=Value line per value, UTF-8. A backslash, a line
// break, a carriage return and a zero byte inside a value are written as \\, \n, \r
// and \0, so every value is one line and reads back exactly.
namespace kalvio::platform::settings_text {

using Values = std::map<std::string, std::string, std::less<>>;

// A larger file is not one we wrote: it is damaged, not read.
inline constexpr std::size_t kMaxFileSize = std::size_t{64} * 1024;

// A name can stand left of the first '=' of a line.
bool IsValidName(std::string_view name);

std::string Render(const Values& values);

// The values of `text`, or nothing when it is not a settings file we could have
// written: too large, a zero byte, or a line that is not Name=Value.
std::optional<Values> Parse(std::string_view text);

}  // namespace kalvio::platform::settings_text
