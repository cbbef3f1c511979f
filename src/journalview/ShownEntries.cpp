/*
 * Serves list rows from a shared record: the row number picks one of the chosen entry indices, and
 * the entry is fetched and formatted anew at each call.
 */
#include "journalview/ShownEntries.h"

#include "journal/EntryText.h"
#include "journal/Recorder.h"
#include "journalview/LogFilter.h"

namespace kalvio::journalview {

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

// Looks only through the listed rows, so a line the record holds but the list leaves out gives -1
// too.
int ShownEntries::RowOf(std::string_view line) const {
    for (std::size_t row = 0; row < shown_.size(); ++row)
        if (LineAt(row) == line) return static_cast<int>(row);
    return -1;
}

}  // namespace kalvio::journalview
