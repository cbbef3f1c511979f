#include "readings/DailyCsvFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "readings/CsvText.h"

namespace kalvio::readings {

namespace {

int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Where the last line break ends, looking back from `size`; 0 when there is none.
off_t EndOfLastLine(int fd, off_t size) {
    std::vector<char> block(4096);
    for (off_t end = size; end > 0;) {
        const off_t start = std::max<off_t>(0, end - static_cast<off_t>(block.size()));
        const ssize_t got = ::pread(fd, block.data(), static_cast<std::size_t>(end - start), start);
        if (got <= 0) return -1;
        for (ssize_t i = got - 1; i >= 0; --i)
            if (block[static_cast<std::size_t>(i)] == '\n') return start + i + 1;
        end = start;
    }
    return 0;
}

// Held while a writer cuts a torn tail and appends: the writers of one file (two
// windows, the successor of a killed one) then never glue a line to a torn one nor
// cut a line another is still writing. Where the file system has no locks, the
// writer goes on unlocked rather than stop logging.
class WriterLock {
public:
    explicit WriterLock(int fd) : fd_(fd) {
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~WriterLock() { ::flock(fd_, LOCK_UN); }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

private:
    const int fd_;
};

}  // namespace

DailyCsvFile::DailyCsvFile(std::filesystem::path folder, std::string stem, std::string header)
    : folder_(std::move(folder)), stem_(std::move(stem)), header_(std::move(header)) {}

DailyCsvFile::~DailyCsvFile() { CloseFile(); }

std::filesystem::path DailyCsvFile::PathOf(const std::string& day) const {
    return folder_ / (stem_ + "-" + day + ".csv");
}

void DailyCsvFile::CloseFile() {
    if (fd_ < 0) return;
    // The day's file is complete: make it survive a power cut too.
    ::fdatasync(fd_);
    ::close(fd_);
    fd_ = -1;
    day_.clear();
}

int DailyCsvFile::Open(const std::string& day) {
    if (fd_ >= 0 && day == day_) return 0;
    CloseFile();
    current_ = PathOf(day);
    // Read access for the torn-tail check; O_APPEND keeps lines of two programs whole.
    const int fd = ::open(current_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    fd_ = fd;
    if (const int error = CutTornTailThenWrite({})) {
        CloseFile();
        return error;
    }
    day_ = day;
    return 0;
}

int DailyCsvFile::CutTornTailThenWrite(std::string_view line) {
    const WriterLock lock(fd_);
    struct stat status {};
    if (::fstat(fd_, &status) != 0) return errno;
    off_t keep = status.st_size;
    if (keep > 0) {
        char last = 0;
        if (::pread(fd_, &last, 1, keep - 1) != 1) return errno != 0 ? errno : EIO;
        if (last != '\n') keep = EndOfLastLine(fd_, keep);
        if (keep < 0) return errno != 0 ? errno : EIO;
        if (keep != status.st_size && ::ftruncate(fd_, keep) != 0) return errno;
    }
    if (keep == 0)
        if (const int error = WriteAll(fd_, std::string(csv_text::kByteOrderMark) + header_)) return error;
    return WriteAll(fd_, line);
}

int DailyCsvFile::Append(const std::string& day, std::string_view line) {
    if (const int error = Open(day)) return error;
    // Another writer of the file may have been killed in its last line since ours.
    if (const int error = CutTornTailThenWrite(line)) return error;
    // A folder removed under an open file takes its lines into nowhere without an
    // error: only the file's link count tells.
    struct stat status {};
    if (::fstat(fd_, &status) != 0) return errno;
    return status.st_nlink == 0 ? ENOENT : 0;
}

}  // namespace kalvio::readings
