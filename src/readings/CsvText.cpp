/*
 * Turns times, numbers and lists of fields into the text of CSV lines. Both stamps are in local
 * time, broken down by one shared helper, and nothing here keeps state between calls.
 */
#include "readings/CsvText.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace kalvio::readings::csv_text {

namespace {

std::tm LocalTm(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    return local;
}

}  // namespace

std::string TimeStamp(std::chrono::system_clock::time_point time) {
    const std::tm local = LocalTm(time);
    const auto sinceEpoch = time.time_since_epoch();
    // Rounding down to whole seconds leaves a remainder of 0 to 999, cut and not rounded: 12.3456
    // s gives 345.
    const long millis = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              sinceEpoch - std::chrono::floor<std::chrono::seconds>(sinceEpoch))
                                              .count());
    const long offset = local.tm_gmtoff / 60;
    // The sign is printed on its own, so hours and minutes must both come from the absolute value:
    // -12600 s is -210 minutes and prints as -03:30.
    const long offsetAbs = offset < 0 ? -offset : offset;
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03ld%c%02ld:%02ld", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis,
                  offset < 0 ? '-' : '+', offsetAbs / 60, offsetAbs % 60);
    return text;
}

std::string DayStamp(std::chrono::system_clock::time_point time) {
    const std::tm local = LocalTm(time);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

std::string Number(float value) {
    char text[32];
    // Gives the shortest text that reads back as the same float, with a point whatever the locale.
    // No terminator is written, so result.ptr marks the end.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Fields are joined as they are, without quoting, so callers must keep commas and line breaks out
// of them.
std::string Row(const std::vector<std::string>& fields) {
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) row += ',';
        row += fields[i];
    }
    row += '\n';
    return row;
}

}  // namespace kalvio::readings::csv_text
