#include "journal/Journal.h"

#include <cerrno>

#include "journal/EntryText.h"
#include "journal/RecordScan.h"
#include "platform/UserFolders.h"

namespace kalvio::journal {

namespace fs = std::filesystem;

Journal::Journal(fs::path folder) : files_(std::move(folder), "kalvio-journal", entry_text::Header()) {}

fs::path Journal::DefaultFolder() { return platform::DataRoot() / "kalvio" / "journal"; }

int Journal::Append(const Entry& entry) const {
    const std::string line = entry_text::Line(entry);
    // An entry Read would skip is refused here, where the caller still can say so.
    if (!entry_text::Parse(std::string_view(line).substr(0, line.size() - 1))) return EINVAL;
    return files_.Append(entry.time.substr(0, 7), line);
}

std::vector<Entry> Journal::Read(std::size_t* damaged) const {
    // One reader for the record, the one the window uses, so both skip and count alike.
    const std::atomic<bool> run{true};
    const ScannedRecord record = *Scan(*this, nullptr, run, {});
    std::vector<Entry> entries;
    entries.reserve(record.Size());
    for (std::size_t i = 0; i < record.Size(); ++i) entries.push_back(record.At(i));
    if (damaged) *damaged = record.Damaged();
    return entries;
}

}  // namespace kalvio::journal
