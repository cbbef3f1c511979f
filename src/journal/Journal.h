#pragma once
#include <cstddef>
#include <filesystem>
#include <vector>

#include "csv/MonthlyFiles.h"
#include "journal/Entry.h"

namespace kalvio::journal {

// The service record: a file a month in one folder, kalvio-journal-<yyyy-mm>.csv, kept
// as csv::MonthlyFiles keeps its files. A damaged line stays as it is and is skipped by
// Read.
class Journal {
public:
    explicit Journal(std::filesystem::path folder = DefaultFolder());

    // <data root>/kalvio/journal.
    static std::filesystem::path DefaultFolder();

    // Appends to the file of the month of the entry's time. 0, else errno (EINVAL for
    // a time that names no month).
    int Append(const Entry& entry) const;
    // Every whole entry of every month, oldest month first, in the order written.
    // `damaged`, where given, is set to how many lines held no entry (headers aside),
    // a last line cut before its line break among them.
    std::vector<Entry> Read(std::size_t* damaged = nullptr) const;

    const csv::MonthlyFiles& Files() const { return files_; }
    const std::filesystem::path& Folder() const { return files_.Folder(); }
    std::filesystem::path FileOf(const std::string& month) const { return files_.FileOf(month); }

private:
    csv::MonthlyFiles files_;
};

}  // namespace kalvio::journal
