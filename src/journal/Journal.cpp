#include "journal/Journal.h"

#include <cerrno>
#include <regex>

#include "journal/EntryText.h"
#include "journal/RecordScan.h"
#include "platform/UserFolders.h"
#include "csv/DailyCsvFile.h"

namespace kalvio::journal {

namespace fs = std::filesystem;

namespace {

constexpr const char* kStem = "kalvio-journal";

bool NamesAMonth(const std::string& month) {
    static const std::regex pattern(R"(\d{4}-(0[1-9]|1[0-2]))");
    return std::regex_match(month, pattern);
}

}  // namespace

Journal::Journal(fs::path folder) : folder_(std::move(folder)) {}

fs::path Journal::DefaultFolder() { return platform::DataRoot() / "kalvio" / "journal"; }

fs::path Journal::FileOf(const std::string& month) const {
    return folder_ / (std::string(kStem) + "-" + month + ".csv");
}

int Journal::Append(const Entry& entry) const {
    const std::string month = entry.time.substr(0, 7);
    const std::string line = entry_text::Line(entry);
    // An entry Read would skip is refused here, where the caller still can say so.
    if (!NamesAMonth(month) || !entry_text::Parse(std::string_view(line).substr(0, line.size() - 1))) return EINVAL;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) return ec.value();
    // A file of its own per entry, synced before Append says it is kept.
    csv::DailyCsvFile file(folder_, kStem, entry_text::Header());
    if (const int error = file.Append(month, line)) return error;
    return file.Sync();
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
