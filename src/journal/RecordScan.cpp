#include "journal/RecordScan.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <regex>
#include <unordered_map>

#include "journal/EntryText.h"
#include "readings/CsvText.h"

namespace kalvio::journal {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kLinesBetweenLooks = 1024;  // at the run flag

// The month files in the folder, oldest first: the names Journal gives them.
std::vector<fs::path> MonthFiles(const Journal& journal) {
    static const std::regex month(R"(\d{4}-\d\d)");
    constexpr std::size_t kMonthChars = 7;
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(journal.Folder(), ec)) {
        const std::string stem = item.path().stem().string();
        if (stem.size() < kMonthChars) continue;
        const std::string named = stem.substr(stem.size() - kMonthChars);
        if (std::regex_match(named, month) && journal.FileOf(named).filename() == item.path().filename())
            files.push_back(item.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

// Fills a ScannedRecord line by line.
class RecordScanner {
public:
    RecordScanner(std::uintmax_t bytes, const std::function<void(int)>& progress) : bytes_(bytes), progress_(progress) {
        record_.text_.reserve(static_cast<std::size_t>(bytes));
    }

    // False once `run` was cleared.
    bool ReadFile(const fs::path& file, const std::atomic<bool>& run) {
        static const std::string header = [] {
            std::string text = entry_text::Header();
            text.pop_back();
            return text;
        }();
        const std::string bom = readings::csv_text::kByteOrderMark;
        std::ifstream in(file, std::ios::binary);
        std::string line;
        for (std::size_t n = 0; std::getline(in, line); ++n) {
            if (n % kLinesBetweenLooks == 0 && !run) return false;
            read_ += line.size() + 1;
            // A last line without its line break is an entry cut while written.
            if (in.eof()) {
                ++record_.damaged_;
                break;
            }
            if (n == 0 && line.rfind(bom, 0) == 0) line.erase(0, bom.size());
            std::string_view bare = line;
            if (!bare.empty() && bare.back() == '\r') bare.remove_suffix(1);
            if (bare != header) Add(line);
            Report();
        }
        return true;
    }

    ScannedRecord Take() {
        record_.lines_.shrink_to_fit();
        return std::move(record_);
    }

private:
    void Add(const std::string& line) {
        const auto entry = entry_text::Parse(line);
        if (!entry || entry->time.size() != ScannedRecord::kTimeChars) {
            ++record_.damaged_;
            return;
        }
        ScannedRecord::Line kept;
        kept.offset = record_.text_.size();
        kept.length = static_cast<std::uint32_t>(line.size());
        const auto [unit, added] = unitIndex_.try_emplace(entry->unit, static_cast<std::uint32_t>(unitIndex_.size()));
        if (added) record_.units_.push_back(entry->unit);
        kept.unit = unit->second;
        std::memcpy(kept.time.data(), entry->time.data(), kept.time.size());
        record_.text_ += line;
        record_.lines_.push_back(kept);
    }

    void Report() {
        const int percent = bytes_ ? static_cast<int>(std::min<std::uintmax_t>(100, read_ * 100 / bytes_)) : 100;
        if (percent != told_ && progress_) progress_(told_ = percent);
    }

    const std::uintmax_t bytes_;
    const std::function<void(int)>& progress_;
    std::uintmax_t read_ = 0;
    int told_ = -1;
    ScannedRecord record_;
    std::unordered_map<std::string, std::uint32_t> unitIndex_;
};

Entry ScannedRecord::At(std::size_t index) const { return *entry_text::Parse(LineOf(index)); }

std::string_view ScannedRecord::LineOf(std::size_t index) const {
    const Line& line = lines_[index];
    return std::string_view(text_).substr(static_cast<std::size_t>(line.offset), line.length);
}

std::vector<std::uint32_t> ScannedRecord::Selected(const ReportScope& scope) const {
    std::vector<std::uint32_t> selected;
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (InScope(lines_[i].Time(), units_[lines_[i].unit], scope)) selected.push_back(static_cast<std::uint32_t>(i));
    std::stable_sort(selected.begin(), selected.end(),
                     [this](std::uint32_t a, std::uint32_t b) { return lines_[a].Time() > lines_[b].Time(); });
    return selected;
}

std::vector<std::string> ScannedRecord::UnitsNewestFirst() const {
    // Each unit's newest entry; of equal times the first written, as the list shows them.
    std::vector<std::size_t> newest(units_.size(), lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::size_t& best = newest[lines_[i].unit];
        if (best == lines_.size() || lines_[i].Time() > lines_[best].Time()) best = i;
    }
    std::vector<std::uint32_t> order(units_.size());
    for (std::uint32_t u = 0; u < order.size(); ++u) order[u] = u;
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const Line &x = lines_[newest[a]], &y = lines_[newest[b]];
        return x.Time() != y.Time() ? x.Time() > y.Time() : newest[a] < newest[b];
    });
    std::vector<std::string> units;
    for (const std::uint32_t u : order) units.push_back(units_[u]);
    return units;
}

std::optional<ScannedRecord> Scan(const Journal& journal, const std::atomic<bool>& run,
                                  const std::function<void(int percent)>& progress) {
    const std::vector<fs::path> files = MonthFiles(journal);
    std::uintmax_t bytes = 0;
    for (const fs::path& file : files) {
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(file, ec);
        if (!ec) bytes += size;
    }
    RecordScanner scanner(bytes, progress);
    for (const fs::path& file : files)
        if (!scanner.ReadFile(file, run)) return std::nullopt;
    return scanner.Take();
}

}  // namespace kalvio::journal
