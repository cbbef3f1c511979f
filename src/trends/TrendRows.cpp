/*
 * Tells the two consoles' files apart by their header and turns a row into a Reading. KindOf comes
 * first, because Parse needs the kind to know where the fields stand. Parse splits the row and
 * takes its time from ParseStamp, which uses ParseDay for the date. A part that does not fit makes
 * the whole result nothing, so a caller gets a full reading or none.
 */
#include "trends/TrendRows.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>

#include "readings/ReadingRows.h"

namespace kalvio::trends::rows {

namespace {

constexpr std::size_t kFields = 8;  // in both consoles' rows

// The digits of `text` at [at, at + count) as a number; nothing when one is not a digit.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count) {
    // The caller has checked that the range lies within the text; at most four digits are asked
    // for, so the value cannot overflow.
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

template <typename Number>
std::optional<Number> NumberOf(std::string_view field) {
    Number value{};
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The number must fill the whole field: "12x", " 12" and an empty field are all refused.
    if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
    return value;
}

// The header functions' text may end in a line break, while the lines compared with it come
// without one.
std::string WithoutBreak(std::string line) {
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
}

}  // namespace

std::optional<Millis> ParseDay(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    if (!year || !month || !day) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(*year), std::chrono::month(unsigned(*month)),
                                           std::chrono::day(unsigned(*day))};
    // Refuses dates the calendar lacks, such as month 13 or 30 February.
    if (!date.ok()) return std::nullopt;
    // Midnight of that date in UTC; ParseStamp applies the offset itself.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::sys_days(date).time_since_epoch())
        .count();
}

std::optional<Millis> ParseStamp(std::string_view stamp) {
    // yyyy-mm-ddThh:mm:ss.mmm+hh:mm
    constexpr std::size_t kLength = 29;
    // The length is tested first, which keeps every index below within the stamp.
    if (stamp.size() != kLength || stamp[10] != 'T' || stamp[13] != ':' || stamp[16] != ':' || stamp[19] != '.' ||
        (stamp[23] != '+' && stamp[23] != '-') || stamp[26] != ':')
        return std::nullopt;
    const auto dayStart = ParseDay(stamp.substr(0, 10));
    const auto hour = Digits(stamp, 11, 2), minute = Digits(stamp, 14, 2), second = Digits(stamp, 17, 2);
    const auto millis = Digits(stamp, 20, 3), offsetHours = Digits(stamp, 24, 2), offsetMinutes = Digits(stamp, 27, 2);
    // Second 60 is let through for a leap second and counts as the first second of the next
    // minute.
    if (!dayStart || !hour || !minute || !second || !millis || !offsetHours || !offsetMinutes || *hour > 23 ||
        *minute > 59 || *second > 60 || *offsetHours > 23 || *offsetMinutes > 59)
        return std::nullopt;
    const Millis local = *dayStart + ((*hour * 60LL + *minute) * 60 + *second) * 1000 + *millis;
    const Millis offset = (*offsetHours * 60LL + *offsetMinutes) * 60 * 1000;
    // Local time is ahead of UTC by a positive offset: 13:20 at +03:00 becomes 10:20 UTC, 13:20 at
    // -03:00 becomes 16:20.
    return stamp[23] == '+' ? local - offset : local + offset;
}

std::optional<FileKind> KindOf(std::string_view header) {
    static const std::string sensor = WithoutBreak(readings::rows::SensorHeader());
    static const std::string indicator = WithoutBreak(readings::rows::IndicatorHeader());
    if (header == sensor) return FileKind::Sensor;
    if (header == indicator) return FileKind::Indicator;
    return std::nullopt;
}

std::optional<Reading> Parse(FileKind kind, std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::array<std::string_view, kFields> field;
    std::size_t count = 0;
    for (std::size_t start = 0;;) {
        // Tested before the store, so a ninth field ends the parse instead of running past the
        // array.
        if (count == kFields) return std::nullopt;
        const std::size_t comma = line.find(',', start);
        field[count++] = line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (count != kFields) return std::nullopt;
    const auto time = ParseStamp(field[0]);
    if (!time) return std::nullopt;
    // Where the concentration and thresholds stand in each console's rows.
    const std::size_t at = kind == FileKind::Sensor ? 1 : 4;
    const auto t1 = NumberOf<int>(field[at]), t2 = NumberOf<int>(field[at + 1]);
    const auto concentration = NumberOf<float>(field[kind == FileKind::Sensor ? 3 : 6]);
    // from_chars also accepts "nan" and "inf", which would spoil a column's extremes. An indicator
    // row needs valid numbers here even when its link was lost.
    if (!t1 || !t2 || !concentration || !std::isfinite(*concentration)) return std::nullopt;
    // Cell and unit ID stay 0 for a sensor file, matching the key that its stem alone tells apart.
    Reading reading{*time, 0, 0, false, *concentration, float(*t1), float(*t2)};
    if (kind == FileKind::Indicator) {
        const auto cell = NumberOf<int>(field[1]), unitId = NumberOf<int>(field[2]), lost = NumberOf<int>(field[3]);
        if (!cell || !unitId || !lost || (*lost != 0 && *lost != 1)) return std::nullopt;
        reading.cell = *cell;
        reading.unitId = *unitId;
        reading.linkLost = *lost == 1;
    }
    return reading;
}

}  // namespace kalvio::trends::rows
