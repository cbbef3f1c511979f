#include "trends/TrendRead.h"

#include <algorithm>
#include <map>
#include <regex>
#include <set>

#include "trends/FileSummary.h"

namespace kalvio::trends {

namespace fs = std::filesystem;

namespace {

struct DailyFile {
    fs::path path;
    std::string stem;
};

// The daily files whose day may hold part of [from, to): a day's file holds the rows
// stamped on that local date, which lies within a day of the same date in UTC.
std::vector<DailyFile> FilesOfPeriod(const fs::path& folder, Millis from, Millis to) {
    static const std::regex name(R"((.+)-(\d{4}-\d\d-\d\d)\.csv)");
    std::vector<DailyFile> files;
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(folder, ec)) {
        const std::string file = item.path().filename().string();
        std::smatch match;
        if (!std::regex_match(file, match, name)) continue;
        const auto dayStart = rows::ParseDay(match.str(2));
        const bool near = dayStart && (*dayStart - kDay < to) && (*dayStart + 2 * kDay > from);
        if (near) files.push_back({item.path(), match[1]});
    }
    std::sort(files.begin(), files.end(), [](const DailyFile& a, const DailyFile& b) { return a.path < b.path; });
    return files;
}

// The percentage of a read whose total is known only part-way: it never goes back.
class Share {
public:
    explicit Share(const std::function<void(int)>& progress) : progress_(progress) {}
    void Tell(std::uint64_t done, std::uint64_t total) {
        const int percent = total ? static_cast<int>(std::min<std::uint64_t>(100, done * 100 / total)) : 100;
        if (percent > told_ && progress_) progress_(told_ = percent);
    }

private:
    const std::function<void(int)>& progress_;
    int told_ = -1;
};

// The columns of the request's units.
class Columns {
public:
    explicit Columns(const TrendRequest& request) : request_(request) {
        for (std::size_t i = 0; i < request.units.size(); ++i) {
            index_.emplace(request.units[i], i);
            series_.push_back({request.units[i], std::vector<Column>(static_cast<std::size_t>(request.columns))});
        }
    }
    // The place of `unit` among the series, or nothing when it was not asked for.
    std::optional<std::size_t> SeriesOf(const UnitKey& unit) const {
        const auto at = index_.find(unit);
        return at == index_.end() ? std::nullopt : std::optional(at->second);
    }
    void Add(std::size_t series, const Column& column) {
        const Millis time = column.lastTime;
        if (request_.columns <= 0 || time < request_.from || time >= request_.to) return;
        const auto at =
            static_cast<std::size_t>((time - request_.from) * request_.columns / (request_.to - request_.from));
        series_[series].columns[at].Merge(column);
    }
    std::vector<Series> Take() { return std::move(series_); }

private:
    const TrendRequest& request_;
    std::map<UnitKey, std::size_t> index_;
    std::vector<Series> series_;
};

// The minutes whose readings are taken from the rows: those a column boundary or an end
// of the period cuts (a minute's summary cannot be split), and every minute of a period
// drawn finer than a minute a column. The others come whole from the summaries.
std::vector<Millis> MinutesFromRows(const TrendRequest& request) {
    std::vector<Millis> minutes;
    if (request.columns <= 0 || request.to <= request.from) return minutes;
    const Millis span = request.to - request.from;
    if (span < request.columns * kMinute) {
        for (Millis m = FileSummary::MinuteOf(request.from); m <= FileSummary::MinuteOf(request.to - 1); ++m)
            minutes.push_back(m);
        return minutes;
    }
    for (Millis k = 0; k <= request.columns; ++k) {
        // The first instant of column k, as Columns::Add places them.
        const Millis boundary = request.from + (k * span + request.columns - 1) / request.columns;
        if (boundary % kMinute == 0) continue;
        const Millis minute = FileSummary::MinuteOf(boundary);
        if (minutes.empty() || minutes.back() != minute) minutes.push_back(minute);
    }
    return minutes;
}

}  // namespace

std::vector<UnitKey> TrendFiles::Units() const {
    std::set<UnitKey> units;
    for (const auto& file : files_)
        for (const auto& [unit, buckets] : file->units) units.insert(unit);
    return {units.begin(), units.end()};
}

std::size_t TrendFiles::Damaged() const {
    std::size_t damaged = 0;
    for (const auto& file : files_) damaged += file->damaged;
    return damaged;
}

std::optional<TrendView> Read(const TrendRequest& request, const TrendFiles* previous, const std::atomic<bool>& run,
                              const std::function<void(int percent)>& progress) {
    const std::vector<DailyFile> files = FilesOfPeriod(request.folder, request.from, request.to);
    const std::vector<Millis> rowMinutes = MinutesFromRows(request);
    const Millis wholeFrom = FileSummary::MinuteOf(request.from), wholeTo = FileSummary::MinuteOf(request.to - 1) + 1;

    // What each file needs: taken over as it is, read on from where it ended, or read whole.
    TrendView view;
    std::vector<std::shared_ptr<FileSummary>> toExtend;
    std::uint64_t tails = 0, rowBytes = 0;
    for (const DailyFile& daily : files) {
        std::shared_ptr<const FileSummary> seen;
        if (previous)
            for (const auto& file : previous->files_)
                if (file->path == daily.path) seen = file;
        std::error_code ec;
        const std::uint64_t size = fs::file_size(daily.path, ec);
        if (seen && (seen->foreign || (!ec && size == seen->readEnd))) {
            view.files.files_.push_back(seen);
            rowBytes += BytesOfMinutes(*seen, rowMinutes);
            continue;
        }
        // A file shorter than what was read of it is another file now.
        auto extended = seen && !ec && size > seen->readEnd ? std::make_shared<FileSummary>(*seen)
                                                            : std::make_shared<FileSummary>();
        if (extended->path.empty()) {
            extended->path = daily.path;
            extended->stem = daily.stem;
        }
        if (!ec) tails += size - extended->readEnd;
        toExtend.push_back(extended);
        view.files.files_.push_back(extended);
    }

    Share share(progress);
    std::uint64_t done = 0;
    for (const auto& file : toExtend) {
        const std::uint64_t before = file->readEnd;
        // The rows still to read are known once the file is; until then, the guess is low.
        if (!Extend(*file, run, [&](std::uint64_t bytes) { share.Tell(done + bytes, tails + rowBytes); }))
            return std::nullopt;
        done += file->readEnd - before;
        rowBytes += BytesOfMinutes(*file, rowMinutes);
    }

    Columns columns(request);
    for (const auto& file : view.files.files_) {
        for (const auto& [unit, buckets] : file->units) {
            const auto series = columns.SeriesOf(unit);
            if (!series) continue;
            auto at = std::lower_bound(buckets.begin(), buckets.end(), wholeFrom,
                                       [](const FileSummary::Bucket& b, Millis m) { return b.minute < m; });
            for (; at != buckets.end() && at->minute < wholeTo; ++at)
                if (!std::binary_search(rowMinutes.begin(), rowMinutes.end(), at->minute))
                    columns.Add(*series, at->column);
        }
        const std::uint64_t before = done;
        const bool whole = ForEachReading(
            *file, rowMinutes, run, [&](std::uint64_t bytes) { share.Tell(before + bytes, tails + rowBytes); },
            [&](const UnitKey& unit, const rows::Reading& row) {
                if (row.linkLost) return;
                if (const auto series = columns.SeriesOf(unit)) {
                    Column one;
                    one.Add(row.time, row.concentration, row.threshold1, row.threshold2);
                    columns.Add(*series, one);
                }
            });
        if (!whole) return std::nullopt;
        done += BytesOfMinutes(*file, rowMinutes);
    }
    if (!run) return std::nullopt;
    share.Tell(1, 1);
    view.series = columns.Take();
    return view;
}

}  // namespace kalvio::trends
