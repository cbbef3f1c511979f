#include "journalview/ShownEntries.h"

#include <regex>

#include "journal/EntryText.h"
#include "journal/Recorder.h"

namespace kalvio::journalview {

namespace {

// "2026-12-15 15:07:53 +03:00": the stored time without its milliseconds, which
// nobody reads in a list, and with a space a reader's eye parses.
std::string TimeShown(const std::string& time) {
    static const std::regex stored(R"((\d{4}-\d{2}-\d{2})T(\d{2}:\d{2}:\d{2})(\.\d+)?(.*))");
    std::smatch parts;
    if (!std::regex_match(time, parts, stored)) return time;
    return parts[1].str() + " " + parts[2].str() + (parts[4].length() ? " " + parts[4].str() : "");
}

}  // namespace

ShownEntries::ShownEntries(std::shared_ptr<const journal::ScannedRecord> record, std::vector<std::uint32_t> shown)
    : record_(std::move(record)), shown_(std::move(shown)) {}

std::vector<std::string> ShownEntries::Cells(std::size_t row) const {
    const journal::Entry e = EntryAt(row);
    return {TimeShown(e.time),
            journal::ShownUnitName(e.unit),
            e.via,
            e.procedure,
            journal::entry_text::ValuesText(e.before),
            journal::entry_text::ValuesText(e.after),
            journal::entry_text::OutcomeAndWhy(e)};
}

int ShownEntries::RowOf(std::string_view line) const {
    for (std::size_t row = 0; row < shown_.size(); ++row)
        if (LineAt(row) == line) return static_cast<int>(row);
    return -1;
}

}  // namespace kalvio::journalview
