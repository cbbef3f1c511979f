#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "trends/Trend.h"
#include "trends/TrendRows.h"

namespace kalvio::trends {

// What one daily readings file holds, kept small: each unit's readings folded into a
// column a minute (a month of one unit is 43,200 of them, whatever the polling rate),
// and where each minute's rows begin in the file, so that a period drawn finer than a
// minute a column re-reads its own bytes and nothing else. The file is only ever
// appended to, so a summary is brought up to date by reading what lies past its end.
struct FileSummary {
    // The minute `time` falls in, counted from the epoch.
    static Millis MinuteOf(Millis time) { return FloorDiv(time, kMinute); }

    struct MinuteStart {
        Millis minute = 0;  // the time divided by kMinute, rounded down
        std::uint64_t offset = 0;
    };
    struct Bucket {
        Millis minute = 0;
        Column column;
    };

    std::filesystem::path path;
    std::string stem;                              // the file's name before its day
    std::optional<rows::FileKind> kind;            // known once the header has been read
    bool foreign = false;                          // a file no console writes: never read again
    std::uint64_t readEnd = 0;                     // past the last whole line taken in
    std::size_t damaged = 0;                       // whole lines that held no reading
    std::vector<MinuteStart> starts;               // a new entry each time the minute changes
    std::map<UnitKey, std::vector<Bucket>> units;  // buckets by minute
};

// Reads what the file holds past `summary.readEnd` into it; a last line without its
// line break (a console is writing it) is left for the next time. `read` hears the
// bytes read so far. False when `run` was cleared first: the summary is then part-way
// and is dropped by the caller.
bool Extend(FileSummary& summary, const std::atomic<bool>& run, const std::function<void(std::uint64_t)>& read);

// The bytes of the rows of `minutes` (in order) as Extend last saw them.
std::uint64_t BytesOfMinutes(const FileSummary& summary, const std::vector<Millis>& minutes);

// Re-reads the rows of `minutes` (in order) and hands on each reading with its unit.
// `read` hears the bytes read so far; false when `run` was cleared first.
bool ForEachReading(const FileSummary& summary, const std::vector<Millis>& minutes, const std::atomic<bool>& run,
                    const std::function<void(std::uint64_t)>& read,
                    const std::function<void(const UnitKey&, const rows::Reading&)>& reading);

}  // namespace kalvio::trends
