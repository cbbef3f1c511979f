#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "csv/MonthlyFiles.h"
#include "events/Event.h"

namespace kalvio::events {

struct LoggedEvent {
    Event event;
    std::string acknowledgedAt;  // empty while not acknowledged
    std::string acknowledgedBy;
    bool Acknowledged() const { return !acknowledgedAt.empty(); }
    bool operator==(const LoggedEvent&) const = default;
};

// The event log: a file a month in one folder, kalvio-events-<yyyy-mm>.csv, kept as
// csv::MonthlyFiles keeps its files, so consoles of several processes log to it at once
// and a kill tears at most the line being written. Acknowledging appends too.
class EventLog {
public:
    explicit EventLog(std::filesystem::path folder = DefaultFolder());

    // <data root>/kalvio/events.
    static std::filesystem::path DefaultFolder();

    // The events of one poll, in one write per month. 0, else errno (EINVAL for an
    // event the log could not read back).
    int Append(const std::vector<Event>& events) const;
    // Marks `events` acknowledged by `engineer` at `time`. 0, else errno.
    int Acknowledge(const std::vector<Event>& events, const std::string& engineer, const std::string& time) const;
    // Every whole event of every month, oldest first, with its acknowledgement where one
    // was logged. `damaged`, where given, is set to how many lines held neither.
    std::vector<LoggedEvent> Read(std::size_t* damaged = nullptr) const;

    const csv::MonthlyFiles& Files() const { return files_; }

private:
    int AppendLines(const std::vector<std::string>& times, const std::vector<std::string>& lines) const;

    csv::MonthlyFiles files_;
};

}  // namespace kalvio::events
