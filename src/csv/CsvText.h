#pragma once
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

// The pieces of the CSV files the tool keeps (the readings logs, the service record):
// RFC 4180 rows (comma between fields, a point in numbers) in UTF-8 with a byte-order
// mark, which is what lets a spreadsheet on an office PC tell the Cyrillic headers from
// its local code page.
namespace kalvio::csv::text {

inline constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

// Local time, ISO 8601 with milliseconds and the offset: 2026-12-15T15:07:53.120+03:00.
std::string TimeStamp(std::chrono::system_clock::time_point time);
// The local date the time falls on, 2026-12-15: the day a file holds.
std::string DayStamp(std::chrono::system_clock::time_point time);
// A time stamp's local day lies within the days `from` to `to` ("YYYY-MM-DD", both
// kept; an empty one leaves that end open).
bool DayWithin(std::string_view time, std::string_view from, std::string_view to);
// The shortest text that reads back as the same single-precision value: 12.56, 0.05, 12.
std::string Number(float value);
// The fields joined by commas, ended by a line break. No field holds a comma, a quote
// or a line break, so none needs quoting.
std::string Row(const std::vector<std::string>& fields);

}  // namespace kalvio::csv::text
