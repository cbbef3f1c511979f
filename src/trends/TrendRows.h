#pragma once
#include <optional>
#include <string_view>

#include "trends/Trend.h"

// The rows of both consoles' readings files, read back.
namespace kalvio::trends::rows {

// The start of a date, 2026-12-15, in UTC; nothing for a text that names no date.
std::optional<Millis> ParseDay(std::string_view text);
// The instant a stamp names: 2026-12-15T15:07:53.120+03:00, as the files write it.
std::optional<Millis> ParseStamp(std::string_view stamp);

enum class FileKind { Sensor, Indicator };

// The kind of file whose first line (the byte-order mark and line break removed) is
// `header`; nothing for a file no console writes.
std::optional<FileKind> KindOf(std::string_view header);

struct Reading {
    Millis time = 0;
    int cell = 0;
    int unitId = 0;
    bool linkLost = false;  // no concentration: the indicator unit had lost the unit
    float concentration = 0;
    float threshold1 = 0;
    float threshold2 = 0;
};

// One line without its line break (a carriage return is dropped); nothing for a line
// that holds no reading of that kind.
std::optional<Reading> Parse(FileKind kind, std::string_view line);

}  // namespace kalvio::trends::rows
