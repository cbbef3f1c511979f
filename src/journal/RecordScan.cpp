/*
 * Loads the journal's month files into memory and answers questions about their entries without
 * keeping them parsed. A scan lists the files, takes over unchanged months from the previous
 * record and reads the rest, keeping the place, time and unit of the lines that parse. Months are
 * constant once in a record, so an old and a new record can share them. An entry's index counts
 * across the months in file order; the queries turn it back into a month and a line, or filter and
 * sort on the kept times and units. Clearing the run flag during a read leaves no record at all.
 */
#include "journal/RecordScan.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <unordered_map>

#include "journal/CalibrationDue.h"
#include "journal/Certificate.h"
#include "journal/EntryText.h"
#include "journal/Recorder.h"
#include "csv/MonthlyFiles.h"

namespace kalvio::journal {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kLinesBetweenLooks = 1024;              // at the run flag
constexpr std::size_t kTimeChars = 29;                        // 2026-12-15T15:07:53.120+03:00, as Parse checks it
constexpr std::streamsize kChunk = std::streamsize(1) << 20;  // read at a time, between looks at the run flag

// Serves as a month's identity: Scan takes a month over when path, size and write time all match.
struct FileState {
    fs::path path;
    std::uintmax_t size = 0;
    fs::file_time_type written;
};

// The month files in the folder, oldest first.
std::vector<FileState> MonthFiles(const Journal& journal) {
    std::vector<FileState> files;
    for (const fs::path& path : journal.Files().Files()) {
        std::error_code sizeError, timeError;
        // Size and time are noted before the content is read. Bytes appended in between change the
        // size seen by the next scan, so that month is read again.
        const std::uintmax_t size = fs::file_size(path, sizeError);
        const fs::file_time_type written = fs::last_write_time(path, timeError);
        // One that cannot be looked at now is read the next time.
        if (!sizeError && !timeError) files.push_back({path, size, written});
    }
    return files;
}

}  // namespace

// Filled once by Read, then shared as const. `lines` points into `text` by offset and into `units`
// by position, so these three belong together: changing one alone breaks LineOf or UnitOf.
struct ScannedRecord::Month {
    struct Line {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        std::uint32_t unit = 0;  // into units
        std::array<char, kTimeChars> time{};
        // The view points into this Line itself, so it lasts only as long as the Line stays where
        // it is.
        std::string_view Time() const { return {time.data(), time.size()}; }
    };

    FileState file;
    std::string text;  // the file as read
    std::vector<Line> lines;
    std::vector<std::string> units;  // in the order first met
    std::unordered_map<std::string, LastCalibration> calibrations;
    std::size_t damaged = 0;

    std::string_view LineOf(std::size_t line) const {
        return std::string_view(text).substr(lines[line].offset, lines[line].length);
    }
    std::string_view UnitOf(std::size_t line) const { return units[lines[line].unit]; }

    // False once `run` was cleared; `read` hears the bytes read so far.
    bool Read(std::string_view header, const std::atomic<bool>& run, const std::function<void(std::uintmax_t)>& read) {
        // Binary mode keeps the bytes as stored, so the size noted from the file system and the
        // offsets into `text` agree.
        std::ifstream in(file.path, std::ios::binary);
        // One buffer of the file's size: the record's memory is its files', returned whole.
        text.resize(static_cast<std::size_t>(file.size));
        std::size_t got = 0;
        while (got < text.size() && in) {
            if (!run) return false;
            in.read(text.data() + got,
                    std::min<std::streamsize>(kChunk, static_cast<std::streamsize>(text.size() - got)));
            got += static_cast<std::size_t>(in.gcount());
            read(got);
        }
        // If the file gave fewer bytes than its noted size, the rest of the buffer is still zeros,
        // which must not be taken for file content.
        text.resize(got);
        lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
        std::unordered_map<std::string, std::uint32_t> unitIndex;
        std::size_t n = 0;
        return csv::ForEachStoredLine(text, header, damaged, [&](std::string_view line, std::size_t offset) {
            // Looks at the flag on the first line handed over, then at the 1025th, the 2049th and
            // so on, so a long month can still be stopped while its lines are parsed.
            if (n++ % kLinesBetweenLooks == 0 && !run) return false;
            Add(line, offset, unitIndex);
            return true;
        });
    }

private:
    void Add(std::string_view line, std::size_t offset, std::unordered_map<std::string, std::uint32_t>& unitIndex) {
        // A month begun before the last fields were added keeps the header it had.
        if (entry_text::IsHeader(line)) return;
        // The length test protects the memcpy below, which copies exactly kTimeChars bytes. A line
        // that parses but has a time of another length counts as damaged.
        const auto entry = entry_text::Parse(line);
        if (!entry || entry->time.size() != kTimeChars) {
            ++damaged;
            return;
        }
        Line kept;
        kept.offset = static_cast<std::uint32_t>(offset);
        kept.length = static_cast<std::uint32_t>(line.size());
        // Stores each unit name once per month. With two names known, a third gets number 2 and
        // lands at units[2]; a name met before keeps its number.
        const auto [unit, added] = unitIndex.try_emplace(entry->unit, static_cast<std::uint32_t>(units.size()));
        if (added) units.push_back(entry->unit);
        kept.unit = unit->second;
        std::memcpy(kept.time.data(), entry->time.data(), kept.time.size());
        lines.push_back(kept);
        NoteCalibration(*entry);
    }

    // The entry is parsed here anyway: what it says of the unit's calibration day is kept
    // now rather than parsing the whole record again for the list of units.
    void NoteCalibration(const Entry& entry) {
        // The first value with the calibration day's name decides: if its text gives no day, later
        // values are not tried.
        const auto dayIn = [](const std::vector<Value>& values) -> std::optional<platform::CalendarDate> {
            for (const Value& v : values)
                if (v.name == kCalibrationDayName) return StoredDay(v.value);
            return std::nullopt;
        };
        // A confirmed change gives the day it set. A change that was not confirmed, or one whose
        // new values hold no day, falls back to the day read before it.
        auto day = entry.outcome == Outcome::Confirmed ? dayIn(entry.after) : std::nullopt;
        if (!day) day = dayIn(entry.before);
        if (!day) return;
        LastCalibration& last = calibrations[entry.unit];
        // With >= the later written of two entries with the same time wins. The journal:: prefix
        // is needed because this struct's own LineOf hides the free function, which cuts `via` at
        // its last comma and space.
        if (entry.time >= last.time) last = {entry.time, journal::LineOf(entry.via), *day};
    }
};

std::size_t ScannedRecord::Damaged() const {
    std::size_t damaged = 0;
    for (const auto& month : months_) damaged += month->damaged;
    return damaged;
}

ScannedRecord::Place ScannedRecord::PlaceOf(std::size_t index) const {
    const auto at = std::upper_bound(starts_.begin(), starts_.end(), index) - 1;
    const auto month = static_cast<std::size_t>(at - starts_.begin());
    return {months_[month].get(), index - *at};
}

// Parse can be dereferenced unchecked because Add keeps only lines that parsed, and a month's text
// does not change afterwards.
Entry ScannedRecord::At(std::size_t index) const { return *entry_text::Parse(LineOf(index)); }

std::string_view ScannedRecord::LineOf(std::size_t index) const {
    const Place place = PlaceOf(index);
    return place.month->LineOf(place.line);
}

// Sorts positions rather than entries, so nothing is parsed. If entries 4, 7 and 9 match with
// times 10:00, 12:00 and 12:00, the sorted positions are 1, 2, 0 and the result is 7, 9, 4. The
// stable sort leaves equal times in the order written.
std::vector<std::uint32_t> ScannedRecord::Selected(const ReportScope& scope) const {
    std::vector<std::uint32_t> selected;
    std::vector<std::string_view> times;  // of the selected, for the sort
    for (std::size_t m = 0; m < months_.size(); ++m) {
        const Month& month = *months_[m];
        for (std::size_t line = 0; line < month.lines.size(); ++line) {
            if (!InScope(month.lines[line].Time(), month.UnitOf(line), scope)) continue;
            selected.push_back(static_cast<std::uint32_t>(starts_[m] + line));
            times.push_back(month.lines[line].Time());
        }
    }
    std::vector<std::uint32_t> order(selected.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&times](std::uint32_t a, std::uint32_t b) { return times[a] > times[b]; });
    // Up to here `order` holds positions in `selected`; this turns them into record indexes.
    for (std::uint32_t& i : order) i = selected[i];
    return order;
}

std::vector<std::string> ScannedRecord::UnitsNewestFirst() const {
    // Each unit's newest entry; of equal times the first written, as the list shows them.
    struct Newest {
        std::string_view time;
        std::size_t index;
    };
    std::map<std::string_view, Newest> newest;
    for (std::size_t m = 0; m < months_.size(); ++m) {
        const Month& month = *months_[m];
        for (std::size_t line = 0; line < month.lines.size(); ++line) {
            const std::string_view time = month.lines[line].Time();
            const auto [at, added] = newest.try_emplace(month.UnitOf(line), Newest{time, starts_[m] + line});
            // The strict comparison keeps the first written entry when times are equal, which the
            // index tie-break in the sort below relies on.
            if (!added && time > at->second.time) at->second = {time, starts_[m] + line};
        }
    }
    std::vector<std::pair<std::string_view, Newest>> units(newest.begin(), newest.end());
    std::sort(units.begin(), units.end(), [](const auto& a, const auto& b) {
        return a.second.time != b.second.time ? a.second.time > b.second.time : a.second.index < b.second.index;
    });
    // The names are copied out of the months' storage, so the result may outlive the record.
    std::vector<std::string> names;
    for (const auto& [unit, when] : units) names.emplace_back(unit);
    return names;
}

// Merges the days each month noted while it was read. Months go oldest first, so with >= the later
// month wins when times are equal, the same rule as within a month.
std::map<std::string, LastCalibration> ScannedRecord::LastCalibrations() const {
    std::map<std::string, LastCalibration> last;
    for (const auto& month : months_)
        for (const auto& [unit, calibration] : month->calibrations) {
            const auto [at, added] = last.try_emplace(unit, calibration);
            if (!added && calibration.time >= at->second.time) at->second = calibration;
        }
    return last;
}

// Narrows the record to the chosen unit's entries on the same date, the first ten characters of
// the time, before parsing. The free VisitOf then picks the visit from these.
std::vector<Entry> ScannedRecord::VisitOf(std::size_t index) const {
    const Place chosen = PlaceOf(index);
    const std::string_view unit = chosen.month->UnitOf(chosen.line);
    const std::string_view day = chosen.month->lines[chosen.line].Time().substr(0, 10);
    std::vector<Entry> sameDay;
    for (const auto& month : months_)
        for (std::size_t line = 0; line < month->lines.size(); ++line)
            if (month->lines[line].Time().substr(0, 10) == day && month->UnitOf(line) == unit)
                sameDay.push_back(*entry_text::Parse(month->LineOf(line)));
    return journal::VisitOf(sameDay, At(index));
}

std::optional<ScannedRecord> Scan(const Journal& journal, const ScannedRecord* previous, const std::atomic<bool>& run,
                                  const std::function<void(int percent)>& progress) {
    const std::vector<FileState> files = MonthFiles(journal);
    // A month's file as large and as old as when it was read holds what it held then.
    const auto taken = [previous](const FileState& file) -> std::shared_ptr<const ScannedRecord::Month> {
        if (previous)
            for (const auto& month : previous->months_)
                if (month->file.path == file.path && month->file.size == file.size &&
                    month->file.written == file.written)
                    return month;
        return nullptr;
    };
    std::uintmax_t toRead = 0, done = 0;
    for (const FileState& file : files)
        if (!taken(file)) toRead += file.size;
    int told = -1;
    // Reports a percentage only when it changes: with 2000 bytes to read, 500 give 25, and further
    // calls stay silent until 26. `told` starts at -1 so that 0 is reported too. When all months
    // are taken over, nothing is reported.
    const auto tell = [&](std::uintmax_t bytes) {
        const int percent = toRead ? static_cast<int>(std::min<std::uintmax_t>(100, bytes * 100 / toRead)) : 100;
        if (percent != told && progress) progress(told = percent);
    };
    ScannedRecord record;
    for (const FileState& file : files) {
        auto month = taken(file);
        if (!month) {
            auto read = std::make_shared<ScannedRecord::Month>();
            read->file = file;
            // A stopped read discards the months gathered so far; `previous` is left as it was.
            if (!read->Read(journal.Files().HeaderLine(), run, [&](std::uintmax_t bytes) { tell(done + bytes); }))
                return std::nullopt;
            // Adds the noted size, not the bytes received, because toRead was summed from the same
            // sizes.
            done += file.size;
            month = std::move(read);
        }
        // The start is noted before size_ grows: months of 5 and 3 entries start at 0 and 5.
        record.starts_.push_back(record.size_);
        record.size_ += month->lines.size();
        record.months_.push_back(std::move(month));
    }
    return record;
}

}  // namespace kalvio::journal
