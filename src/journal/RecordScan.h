#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/Entry.h"
#include "journal/Journal.h"
#include "journal/Report.h"
#include "platform/Calendar.h"

namespace kalvio::journal {

// The last ADC calibration day the record knows for a unit: the day a confirmed change
// set, else the day the unit held as found.
struct LastCalibration {
    std::string time;  // of the entry that told it
    std::string line;  // the line the unit was reached on then
    platform::CalendarDate day;
};

// The record as a window listing months of it keeps it: each month's file as stored,
// with the time and unit of each whole entry it is ordered and chosen by. An entry is
// parsed again when it is shown or printed, so 100,000 entries take about the size of
// their files rather than several times that.
class ScannedRecord {
public:
    // One month's file as read.
    struct Month;

    // Whole entries, in the order Journal::Read gives them.
    std::size_t Size() const { return size_; }
    // Lines that held no entry, the header aside; a last line cut while written counts.
    std::size_t Damaged() const;
    // The index'th entry (index < Size()).
    Entry At(std::size_t index) const;
    // Its line as stored, without the line break.
    std::string_view LineOf(std::size_t index) const;
    // The scope's entries by index, newest first, in the order Selected gives them.
    std::vector<std::uint32_t> Selected(const ReportScope& scope) const;
    // The units the record names, the most recently changed first.
    std::vector<std::string> UnitsNewestFirst() const;
    // By unit, for the units whose entries hold a calibration day.
    std::map<std::string, LastCalibration> LastCalibrations() const;
    // The entries of the visit the index'th entry belongs to (VisitOf), oldest first;
    // only those are parsed.
    std::vector<Entry> VisitOf(std::size_t index) const;

private:
    friend std::optional<ScannedRecord> Scan(const Journal&, const ScannedRecord*, const std::atomic<bool>&,
                                             const std::function<void(int)>&);
    struct Place {
        const Month* month;
        std::size_t line;
    };
    Place PlaceOf(std::size_t index) const;

    std::vector<std::shared_ptr<const Month>> months_;  // oldest first
    std::vector<std::size_t> starts_;                   // the index of each month's first entry
    std::size_t size_ = 0;
};

// Reads every month's file as Journal::Read does, off the window. The files are only
// ever appended to, so a month whose file is as `previous` read it is taken over, not
// read again. `progress` hears the share of the bytes to read read so far (0 to 100)
// each time it grows; nothing comes back once `run` was cleared before the end.
std::optional<ScannedRecord> Scan(const Journal& journal, const ScannedRecord* previous, const std::atomic<bool>& run,
                                  const std::function<void(int percent)>& progress);

}  // namespace kalvio::journal
