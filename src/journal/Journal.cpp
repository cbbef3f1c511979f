#include "journal/Journal.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <regex>

#include "journal/EntryText.h"
#include "platform/UserFolders.h"
#include "csv/CsvText.h"
#include "csv/DailyCsvFile.h"

namespace kalvio::journal {

namespace fs = std::filesystem;

namespace {

constexpr const char* kStem = "kalvio-journal";

bool NamesAMonth(const std::string& month) {
    static const std::regex pattern(R"(\d{4}-(0[1-9]|1[0-2]))");
    return std::regex_match(month, pattern);
}

// The file's whole entries into `into`; returns how many lines held none.
std::size_t ReadFile(const fs::path& file, std::vector<Entry>& into) {
    std::ifstream in(file, std::ios::binary);
    const std::string bom = csv::text::kByteOrderMark;
    const std::string header = entry_text::Header();
    std::size_t damaged = 0;
    std::string line;
    for (bool first = true; std::getline(in, line); first = false) {
        // A last line without its line break is an entry cut while written.
        if (in.eof()) return damaged + 1;
        if (first && line.rfind(bom, 0) == 0) line.erase(0, bom.size());
        if (first && line + '\n' == header) continue;
        if (auto entry = entry_text::Parse(line))
            into.push_back(std::move(*entry));
        else
            ++damaged;
    }
    return damaged;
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
    static const std::regex name(std::string(kStem) + R"(-\d{4}-\d\d\.csv)");
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(folder_, ec))
        if (std::regex_match(item.path().filename().string(), name)) files.push_back(item.path());
    std::sort(files.begin(), files.end());
    std::vector<Entry> entries;
    std::size_t unread = 0;
    for (const fs::path& file : files) unread += ReadFile(file, entries);
    if (damaged) *damaged = unread;
    return entries;
}

}  // namespace kalvio::journal
