#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/Entry.h"
#include "journal/Journal.h"
#include "journal/Report.h"

namespace kalvio::journal {

// The record as a window listing months of it keeps it: each whole entry's line as
// stored, with the time and unit it is ordered and chosen by. An entry is parsed again
// when it is shown or printed, so 100,000 entries take about the size of their files
// rather than several times that.
class ScannedRecord {
public:
    // Whole entries, in the order Journal::Read gives them.
    std::size_t Size() const { return lines_.size(); }
    // Lines that held no entry, the header aside; a last line cut while written counts.
    std::size_t Damaged() const { return damaged_; }
    // The index'th entry (index < Size()).
    Entry At(std::size_t index) const;
    // Its line as stored, without the line break.
    std::string_view LineOf(std::size_t index) const;
    // The scope's entries by index, newest first, in the order Selected gives them.
    std::vector<std::uint32_t> Selected(const ReportScope& scope) const;
    // The units the record names, the most recently changed first.
    std::vector<std::string> UnitsNewestFirst() const;

private:
    friend class RecordScanner;
    static constexpr std::size_t kTimeChars = 29;  // 2026-12-15T15:07:53.120+03:00, as Parse checks it
    struct Line {
        std::uint64_t offset = 0;
        std::uint32_t length = 0;
        std::uint32_t unit = 0;  // into units_
        std::array<char, kTimeChars> time{};
        std::string_view Time() const { return {time.data(), time.size()}; }
    };

    std::string text_;  // the lines, one after another
    std::vector<Line> lines_;
    std::vector<std::string> units_;  // in the order first met
    std::size_t damaged_ = 0;
};

// Reads every month's file as Journal::Read does, off the window. `progress` hears the
// share of the files' bytes read so far (0 to 100) each time it grows; nothing comes
// back once `run` was cleared before the end.
std::optional<ScannedRecord> Scan(const Journal& journal, const std::atomic<bool>& run,
                                  const std::function<void(int percent)>& progress);

}  // namespace kalvio::journal
