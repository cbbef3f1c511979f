#include "csv/DailyCsvFile.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "csv/CsvText.h"

namespace kalvio::csv {

namespace {

// Where the last line break ends, looking back from `size`; 0 when there is none, -1
// with `error` set when the file could not be read.
std::int64_t EndOfLastLine(const platform::AppendFile& file, std::int64_t size, int& error) {
    std::vector<char> block(4096);
    for (std::int64_t end = size; end > 0;) {
        const std::int64_t start = std::max<std::int64_t>(0, end - static_cast<std::int64_t>(block.size()));
        std::size_t got = 0;
        error = file.ReadAt(start, block.data(), static_cast<std::size_t>(end - start), got);
        if (error == 0 && got == 0) error = EIO;
        if (error != 0) return -1;
        for (std::size_t i = got; i-- > 0;)
            if (block[i] == '\n') return start + static_cast<std::int64_t>(i) + 1;
        end = start;
    }
    return 0;
}

// Held while a writer cuts a torn tail and appends: the writers of one file (two
// windows, the successor of a killed one) then never glue a line to a torn one nor
// cut a line another is still writing.
class WriterLock {
public:
    explicit WriterLock(platform::AppendFile& file) : file_(file) { file_.Lock(); }
    ~WriterLock() { file_.Unlock(); }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

private:
    platform::AppendFile& file_;
};

}  // namespace

DailyCsvFile::DailyCsvFile(std::filesystem::path folder, std::string stem, std::string header)
    : folder_(std::move(folder)), stem_(std::move(stem)), header_(std::move(header)) {}

DailyCsvFile::~DailyCsvFile() { CloseFile(); }

std::filesystem::path DailyCsvFile::PathOf(const std::string& day) const {
    return folder_ / (stem_ + "-" + day + ".csv");
}

void DailyCsvFile::CloseFile() {
    // The day's file is complete: make it survive a power cut too.
    file_.Close();
    day_.clear();
}

int DailyCsvFile::Open(const std::string& day) {
    if (file_.IsOpen() && day == day_) return 0;
    CloseFile();
    current_ = PathOf(day);
    if (const int error = file_.Open(current_)) return error;
    if (const int error = CutTornTailThenWrite({})) {
        CloseFile();
        return error;
    }
    day_ = day;
    return 0;
}

int DailyCsvFile::CutTornTailThenWrite(std::string_view line) {
    const WriterLock lock(file_);
    std::int64_t size = 0;
    if (const int error = file_.Size(size)) return error;
    std::int64_t keep = size;
    if (keep > 0) {
        char last = 0;
        std::size_t got = 0;
        if (const int error = file_.ReadAt(keep - 1, &last, 1, got); error != 0 || got != 1) return error ? error : EIO;
        int error = 0;
        if (last != '\n') keep = EndOfLastLine(file_, keep, error);
        if (keep < 0) return error;
        if (keep != size)
            if (const int cut = file_.Truncate(keep)) return cut;
    }
    if (keep == 0)
        if (const int error = file_.Append(std::string(text::kByteOrderMark) + header_)) return error;
    return file_.Append(line);
}

int DailyCsvFile::Append(const std::string& day, std::string_view line) {
    if (const int error = Open(day)) return error;
    // Another writer of the file may have been killed in its last line since ours.
    if (const int error = CutTornTailThenWrite(line)) return error;
    return file_.StillThere();
}

}  // namespace kalvio::csv
