/*
 * Keeps the tag and calibration interval of each unit in one CSV file, keyed by line and unit name
 * together. Nothing is cached: lookups parse the file anew, and changes load the whole list, edit
 * it in memory and write it back through one shared routine. Methods that write return 0 or an
 * errno value. An entry with neither tag nor interval is not kept.
 */
#include "journal/UnitTags.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

#include "csv/CsvText.h"
#include "csv/QuotedFields.h"
#include "journal/CalibrationDue.h"
#include "journal/Recorder.h"
#include "platform/UserFolders.h"

namespace kalvio::journal {

namespace fs = std::filesystem;

namespace {

// The interval's column came later: a file of three columns still reads, and a unit
// without an interval of its own keeps the three-field line earlier tools read.
constexpr const char* kLineColumn = "Линия";
constexpr const char* kUnitColumn = "Прибор";
constexpr const char* kHeader = "Линия,Прибор,Метка,Интервал калибровки (мес.)";

// Callers read 0 as success, so an error without a number of its own becomes EIO.
int ErrnoOf(const std::error_code& error) { return error.value() != 0 ? error.value() : EIO; }

}  // namespace

UnitTags::UnitTags(fs::path file) : file_(std::move(file)) {}

fs::path UnitTags::DefaultFile() { return platform::DataRoot() / "kalvio" / "units.csv"; }

std::vector<UnitTag> UnitTags::All() const {
    std::vector<UnitTag> tags;
    std::ifstream in(file_, std::ios::binary);
    std::string line;
    const std::string bom = csv::text::kByteOrderMark;
    while (std::getline(in, line)) {
        // Without this the mark would stick to the first column's name, and the header would not
        // be recognised below.
        if (line.rfind(bom, 0) == 0) line.erase(0, bom.size());
        const auto fields = csv::quoted::Fields(line);
        // A damaged line names no unit; the others still do.
        if (!fields || fields->size() < 3) continue;
        // Compares just the first two columns, so a header of three columns is skipped as well as
        // one of four.
        if ((*fields)[0] == kLineColumn && (*fields)[1] == kUnitColumn) continue;
        // A missing or unreadable interval becomes 0, which stands for none of its own.
        const int months = fields->size() > 3 ? IntervalMonths((*fields)[3]).value_or(0) : 0;
        if (!(*fields)[2].empty() || months) tags.push_back({(*fields)[0], (*fields)[1], (*fields)[2], months});
    }
    return tags;
}

std::string UnitTags::TagOf(const std::string& line, const std::string& unit) const {
    for (const UnitTag& t : All())
        if (t.line == line && t.unit == unit) return t.tag;
    return {};
}

int UnitTags::Set(const std::string& line, const std::string& unit, const std::string& tag) const {
    return Change(line, unit, [&tag](UnitTag& t) { t.tag = tag; });
}

int UnitTags::IntervalOf(const std::string& line, const std::string& unit) const {
    return IntervalFor(All(), line, unit, 0);
}

int UnitTags::SetInterval(const std::string& line, const std::string& unit, int months) const {
    return Change(line, unit, [months](UnitTag& t) { t.intervalMonths = months; });
}

// Finds or adds the unit's entry, applies the edit and saves. Clearing the tag of a unit with a
// 12-month interval keeps its entry; clearing the interval too removes it.
int UnitTags::Change(const std::string& line, const std::string& unit,
                     const std::function<void(UnitTag&)>& change) const {
    std::vector<UnitTag> tags = All();
    auto at =
        std::find_if(tags.begin(), tags.end(), [&](const UnitTag& t) { return t.line == line && t.unit == unit; });
    // Takes the iterator insert returns, since growing the vector can invalidate the earlier one.
    if (at == tags.end()) at = tags.insert(tags.end(), {line, unit, ""});
    change(*at);
    if (at->tag.empty() && !at->intervalMonths) tags.erase(at);
    return Write(tags);
}

// Renames a unit on one line, along with the units routed through it. Moving "БИ с адресом 5" to
// "БИ с адресом 7" also turns "БС с ID 3 через БИ с адресом 5" into "БС с ID 3 через БИ с адресом
// 7".
int UnitTags::Move(const std::string& line, const std::string& from, const std::string& to) const {
    if (from == to) return 0;
    std::vector<UnitTag> tags = All();
    const std::string routedFrom = std::string(kThrough) + from;
    bool moved = false;
    // The unit at its new place takes the tag; one that stood there before loses it.
    std::erase_if(tags, [&](const UnitTag& t) { return t.line == line && t.unit == to; });
    // Has to follow the erase above, which would otherwise remove the entry just renamed to `to`.
    for (UnitTag& t : tags) {
        if (t.line != line) continue;
        if (t.unit == from) {
            t.unit = to;
            moved = true;
        } else if (t.unit.size() > routedFrom.size() &&
                   t.unit.compare(t.unit.size() - routedFrom.size(), routedFrom.size(), routedFrom) == 0) {
            t.unit = t.unit.substr(0, t.unit.size() - routedFrom.size()) + kThrough + to;
            moved = true;
        }
    }
    return moved ? Write(tags) : 0;
}

int UnitTags::Write(const std::vector<UnitTag>& tags) const {
    std::string text = std::string(csv::text::kByteOrderMark) + kHeader + "\n";
    for (const UnitTag& t : tags)
        text += t.intervalMonths ? csv::quoted::Line({t.line, t.unit, t.tag, std::to_string(t.intervalMonths)})
                                 : csv::quoted::Line({t.line, t.unit, t.tag});
    std::error_code error;
    fs::create_directories(file_.parent_path(), error);
    if (error) return ErrnoOf(error);
    // Written aside and renamed over: a tool killed halfway leaves the old file whole.
    const fs::path aside = fs::path(file_).concat(".new");
    {
        // The inner block closes the stream before the rename. Flushing first brings out write
        // errors while the old file is still in place.
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) return errno != 0 ? errno : EIO;
    }
    fs::rename(aside, file_, error);
    return error ? ErrnoOf(error) : 0;
}

// An entry whose interval is 0 does not count as a match. With a plant interval of 6, a unit set
// to 12 gives 12, and one with just a tag gives 6.
int IntervalFor(const std::vector<UnitTag>& units, const std::string& line, const std::string& unit, int plantMonths) {
    for (const UnitTag& t : units)
        if (t.line == line && t.unit == unit && t.intervalMonths) return t.intervalMonths;
    return plantMonths;
}

}  // namespace kalvio::journal
