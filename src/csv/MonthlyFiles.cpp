/*
 * Keeps records in one file a month and walks the lines of such a file's text. Append hands the
 * month to a short-lived DailyCsvFile in place of a day, so that class does the locking, the
 * cutting of a torn tail and the header. Readers take the paths from Files, load the text
 * themselves and pass it to ForEachStoredLine with HeaderLine.
 */
#include "csv/MonthlyFiles.h"

#include <algorithm>
#include <cerrno>
#include <regex>

#include "csv/CsvText.h"
#include "csv/DailyCsvFile.h"

namespace kalvio::csv {

namespace fs = std::filesystem;

namespace {

bool NamesAMonth(const std::string& month) {
    static const std::regex pattern(R"(\d{4}-(0[1-9]|1[0-2]))");
    return std::regex_match(month, pattern);
}

}  // namespace

MonthlyFiles::MonthlyFiles(fs::path folder, std::string stem, std::string header)
    : folder_(std::move(folder)), stem_(std::move(stem)), header_(std::move(header)) {}

fs::path MonthlyFiles::FileOf(const std::string& month) const { return folder_ / (stem_ + "-" + month + ".csv"); }

// The view points into header_, so it must not outlive this object.
std::string_view MonthlyFiles::HeaderLine() const {
    std::string_view line = header_;
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    return line;
}

int MonthlyFiles::Append(const std::string& month, std::string_view line) const {
    if (!NamesAMonth(month)) return EINVAL;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) return ec.value();
    // A file of its own per line, synced before Append says it is kept.
    DailyCsvFile file(folder_, stem_, header_);
    if (const int error = file.Append(month, line)) return error;
    return file.Sync();
}

std::vector<fs::path> MonthlyFiles::Files() const {
    const std::regex name(stem_ + R"(-\d{4}-\d\d\.csv)");
    std::vector<fs::path> files;
    std::error_code ec;
    // With `ec` given, a missing folder yields no files instead of an exception.
    for (const auto& item : fs::directory_iterator(folder_, ec))
        if (std::regex_match(item.path().filename().string(), name)) files.push_back(item.path());
    // The names differ only in a zero-padded year and month, so path order is date order.
    std::sort(files.begin(), files.end());
    return files;
}

bool ForEachStoredLine(std::string_view text, std::string_view header, std::size_t& cut,
                       const std::function<bool(std::string_view line, std::size_t offset)>& line) {
    const std::string_view bom = text::kByteOrderMark;
    std::size_t start = text.substr(0, bom.size()) == bom ? bom.size() : 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            // Added to, never reset, so one counter can run over several files.
            ++cut;
            break;
        }
        // `bare` serves only the header comparison; the callback still gets a carriage return.
        std::string_view bare = text.substr(start, end - start);
        if (!bare.empty() && bare.back() == '\r') bare.remove_suffix(1);
        if (bare != header && !line(text.substr(start, end - start), start)) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace kalvio::csv
