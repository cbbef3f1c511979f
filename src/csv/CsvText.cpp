/*
 * Builds the pieces of text that CSV files are made of: time stamps, dates, numbers and rows. Both
 * stamps get their calendar fields from LocalAt, so a stamp and a date made from one time fall on
 * the same local day. DayWithin relies on that fixed layout and compares dates as plain text.
 */
#include "csv/CsvText.h"

#include <charconv>
#include <cstdio>
#include <ctime>

#include "platform/LocalTime.h"

namespace kalvio::csv::text {

namespace {

platform::LocalTime LocalAt(std::chrono::system_clock::time_point time) {
    return platform::ToLocalTime(std::chrono::system_clock::to_time_t(time));
}

}  // namespace

std::string TimeStamp(std::chrono::system_clock::time_point time) {
    const platform::LocalTime at = LocalAt(time);
    const std::tm& local = at.fields;
    const auto sinceEpoch = time.time_since_epoch();
    // Rounding down, not towards zero, keeps this within 0 to 999 before 1970 too: -0.25 s floors
    // to -1 s and leaves 750.
    const long millis = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              sinceEpoch - std::chrono::floor<std::chrono::seconds>(sinceEpoch))
                                              .count());
    const long offset = at.utcOffsetSeconds / 60;
    // The sign is printed on its own: -210 minutes gives 3 and 30, hence -03:30.
    const long offsetAbs = offset < 0 ? -offset : offset;
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03ld%c%02ld:%02ld", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis,
                  offset < 0 ? '-' : '+', offsetAbs / 60, offsetAbs % 60);
    return text;
}

bool DayWithin(std::string_view time, std::string_view from, std::string_view to) {
    constexpr std::size_t kDayChars = 10;  // "YYYY-MM-DD" leads a time stamp
    const std::string_view day = time.substr(0, kDayChars);
    // Zero-padded dates with the year first sort as text in date order.
    return (from.empty() || day >= from) && (to.empty() || day <= to);
}

std::string DayStamp(std::chrono::system_clock::time_point time) {
    const std::tm local = LocalAt(time).fields;
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

std::string Number(float value) {
    char text[32];
    // to_chars ignores the locale and writes no terminating zero, so result.ptr marks the end.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string Row(const std::vector<std::string>& fields) {
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) row += ',';
        row += fields[i];
    }
    row += '\n';
    return row;
}

}  // namespace kalvio::csv::text
