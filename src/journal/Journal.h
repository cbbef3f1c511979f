#pragma once
#include <cstddef>
#include <filesystem>
#include <vector>

#include "journal/Entry.h"

namespace kalvio::journal {

// The service record: a file a month in one folder, kalvio-journal-<yyyy-mm>.csv,
// appended to and never rewritten. Consoles of several processes append to the same
// file; each entry goes in whole under the writers' lock and reaches the disk before
// Append returns. A kill or a full disk can tear only the entry being written, which
// the next append cuts off; a damaged line anywhere else stays as it is and is
// skipped by Read.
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

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path FileOf(const std::string& month) const;

private:
    std::filesystem::path folder_;
};

}  // namespace kalvio::journal
