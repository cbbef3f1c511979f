#pragma once
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "trends/Trend.h"

namespace kalvio::trends {

struct FileSummary;
struct TrendRequest;
struct TrendView;

// A folder's readings files as a trend has read them: a summary of each daily file of
// the period last read, handed to the next read so that only what was appended since
// is read again.
class TrendFiles {
public:
    // The units the files hold, by file stem, then cell and ID.
    std::vector<UnitKey> Units() const;
    // Whole lines that held no reading.
    std::size_t Damaged() const;

private:
    friend std::optional<TrendView> Read(const TrendRequest&, const TrendFiles*, const std::atomic<bool>&,
                                         const std::function<void(int)>&);
    std::vector<std::shared_ptr<const FileSummary>> files_;  // by name
};

struct TrendRequest {
    std::filesystem::path folder;  // where both consoles wrote their readings
    Millis from = 0;               // the period [from, to)
    Millis to = 0;
    int columns = 0;  // pixel columns the period is drawn across
    std::vector<UnitKey> units;
};

struct TrendView {
    TrendFiles files;
    // One per unit asked for, in that order, each of `columns` columns.
    std::vector<Series> series;
};

//   ui::Worker reader;            // the window's; the last view is kept for the next read
//   reader.Start([this, request](const std::atomic<bool>& run) {
//       auto view = trends::Read(request, last_ ? &last_->files : nullptr, run, showProgress);
//       if (view) ...hand it to the window...;   // nothing when stopped
//   });
//
// Reads the readings of the request's period off the window: the daily files that may
// hold it are summarised (a file as `previous` saw it is taken over, one grown since is
// read past where it ended), then the units' readings are folded into the columns, from
// the summaries where a column spans a minute or more, else from the rows of the
// period, re-read from the files alone. `progress` hears the share read so far (0 to
// 100) each time it grows; nothing comes back once `run` was cleared before the end.
std::optional<TrendView> Read(const TrendRequest& request, const TrendFiles* previous, const std::atomic<bool>& run,
                              const std::function<void(int percent)>& progress);

}  // namespace kalvio::trends
