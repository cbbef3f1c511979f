#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvio::csv {

// Records kept a file a month in one folder, <stem>-<yyyy-mm>.csv, appended to and never
// rewritten. Several processes append to the same file; each line goes in whole under
// the writers' lock and reaches the disk before Append returns. A kill or a full disk
// can tear only the line being written, which the next append cuts off.
class MonthlyFiles {
public:
    MonthlyFiles(std::filesystem::path folder, std::string stem, std::string header);

    // Appends `line` (ending in a line break) to the file of `month` (yyyy-mm). 0, else
    // errno (EINVAL for a month that names none).
    int Append(const std::string& month, std::string_view line) const;
    // The month files in the folder, oldest first.
    std::vector<std::filesystem::path> Files() const;

    std::filesystem::path FileOf(const std::string& month) const;
    const std::filesystem::path& Folder() const { return folder_; }
    // The first line of every file, without its line break.
    std::string_view HeaderLine() const;

private:
    std::filesystem::path folder_;
    std::string stem_;
    std::string header_;
};

// The lines of a month file's text as every reader takes them: the byte-order mark and
// the header are skipped, and a last line without its line break (cut while written)
// is counted in `cut`, not handed on. `line(text, offset)` gets each other line without
// its line break and returns false to stop; false when it did.
bool ForEachStoredLine(std::string_view text, std::string_view header, std::size_t& cut,
                       const std::function<bool(std::string_view line, std::size_t offset)>& line);

}  // namespace kalvio::csv
