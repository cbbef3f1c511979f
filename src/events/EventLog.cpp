/*
 * Stores events and their acknowledgements as lines in monthly files and joins the two again on
 * reading. Append and Acknowledge only build lines; AppendLines checks them, groups them by month
 * and writes them. Read goes through all the files before it matches anything, because an
 * acknowledgement can lie in a later month's file than its event.
 */
#include "events/EventLog.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <map>

#include "events/EventText.h"
#include "platform/UserFolders.h"

namespace kalvio::events {

namespace fs = std::filesystem;

namespace {

// What an acknowledgement names an event by.
std::string KeyOf(const Event& e) {
    // The value is left out because an acknowledgement line does not carry it. The separator is a
    // control character, which csv::quoted::Line blanks in the fields it writes, so neighbouring
    // parts cannot run together.
    return e.time + '\x1f' + e.unit + '\x1f' + event_text::KindText(e.kind) + '\x1f' + std::to_string(e.bit);
}

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

EventLog::EventLog(fs::path folder) : files_(std::move(folder), "kalvio-events", event_text::Header()) {}

fs::path EventLog::DefaultFolder() { return platform::DataRoot() / "kalvio" / "events"; }

int EventLog::AppendLines(const std::vector<std::string>& times, const std::vector<std::string>& lines) const {
    // The lines of one month in one write, so a poll's events or an acknowledgement of
    // many go in together.
    std::map<std::string, std::string> byMonth;
    // Every line is checked before the first write, so a refused one leaves the files untouched.
    // Parse wants no line break, hence the last character is taken off. `times` and `lines` go in
    // pairs by index.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A line Read would skip is refused here, where the caller still can say so.
        if (!event_text::Parse(std::string_view(lines[i]).substr(0, lines[i].size() - 1))) return EINVAL;
        // "2026-12-15T15:07:53.120+03:00" goes under "2026-12".
        byMonth[times[i].substr(0, 7)] += lines[i];
    }
    // Months are written in ascending order; when one fails, the earlier ones stay written.
    for (const auto& [month, text] : byMonth)
        if (const int error = files_.Append(month, text)) return error;
    return 0;
}

int EventLog::Append(const std::vector<Event>& events) const {
    std::vector<std::string> times, lines;
    for (const Event& e : events) {
        times.push_back(e.time);
        lines.push_back(event_text::EventLine(e));
    }
    return AppendLines(times, lines);
}

int EventLog::Acknowledge(const std::vector<Event>& events, const std::string& engineer,
                          const std::string& time) const {
    std::vector<std::string> times, lines;
    for (const Event& e : events) {
        // The time of acknowledging picks the file, not the event's: a November event acknowledged
        // in December adds a line to December's file.
        times.push_back(time);
        lines.push_back(event_text::AcknowledgementLine({time, engineer, e}));
    }
    return AppendLines(times, lines);
}

std::vector<LoggedEvent> EventLog::Read(std::size_t* damaged) const {
    std::vector<LoggedEvent> events;
    std::map<std::string, event_text::Acknowledgement> acknowledged;
    std::size_t unread = 0;
    for (const fs::path& file : files_.Files()) {
        const std::string text = Contents(file);
        // `unread` gathers both the torn last lines counted by ForEachStoredLine and the whole
        // lines Parse refuses.
        csv::ForEachStoredLine(text, files_.HeaderLine(), unread, [&](std::string_view line, std::size_t) {
            const auto parsed = event_text::Parse(line);
            if (!parsed)
                ++unread;
            else if (parsed->event)
                events.push_back({*parsed->event, {}, {}});
            else
                acknowledged.try_emplace(KeyOf(parsed->acknowledgement->event), *parsed->acknowledgement);
            // Goes on after a damaged line too, so it costs only itself.
            return true;
        });
    }
    // The first acknowledgement counts: a second one from another window changes nothing.
    for (LoggedEvent& e : events)
        if (const auto at = acknowledged.find(KeyOf(e.event)); at != acknowledged.end()) {
            e.acknowledgedAt = at->second.time;
            e.acknowledgedBy = at->second.engineer;
        }
    if (damaged) *damaged = unread;
    return events;
}

}  // namespace kalvio::events
