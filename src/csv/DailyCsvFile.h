#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/AppendFile.h"

namespace kalvio::csv {

// The CSV files of one writer in one folder, a file a day: <stem>-<day>.csv.
// Each line goes to the file in one write, yet a kill or a full disk can still tear the
// last one (a kill lands between the pages of a write). Only the last: every line that
// ends in a line break is whole, so a reader that takes whole lines is never misled, and
// a torn last line is cut off before the next line goes in, by this writer or another
// program's (opening the file, or appending after a writer that was killed). A new
// file starts with the byte-order mark and the header.
class DailyCsvFile {
public:
    DailyCsvFile(std::filesystem::path folder, std::string stem, std::string header);
    ~DailyCsvFile();
    DailyCsvFile(const DailyCsvFile&) = delete;
    DailyCsvFile& operator=(const DailyCsvFile&) = delete;

    // Makes the file of `day` the open one (a no-op when it already is). 0, else errno.
    int Open(const std::string& day);
    // Opens the file of `day` when needed, then appends `line` (ending in a line
    // break). 0, else errno; ENOENT also when the file was removed while open.
    int Append(const std::string& day, std::string_view line);

    // Puts the open file's lines on the disk. 0, else errno.
    int Sync() const { return file_.Sync(); }

    std::filesystem::path PathOf(const std::string& day) const;
    // The open file, or the one that failed to open or to take a line.
    const std::filesystem::path& CurrentPath() const { return current_; }

private:
    void CloseFile();
    // Under the writers' lock: cuts a last line that has no line break (a file left with
    // nothing gets a header anew), then appends `line`.
    int CutTornTailThenWrite(std::string_view line);

    const std::filesystem::path folder_;
    const std::string stem_;
    const std::string header_;
    std::string day_;
    std::filesystem::path current_;
    platform::AppendFile file_;
};

}  // namespace kalvio::csv
