/*
 * Selects logged events for display, counts the alarms still open and exports a selection as CSV.
 * Chosen yields indexes rather than copies, and these stay valid only while the event vector is
 * unchanged. UnitsNewestFirst builds on the order Chosen gives, and ExportCsv keeps whatever order
 * its indexes come in.
 */
#include "events/EventScope.h"

#include <algorithm>
#include <set>

#include "csv/CsvText.h"
#include "csv/QuotedFields.h"
#include "events/EventText.h"

namespace kalvio::events {

bool InScope(const Event& event, const EventScope& scope) {
    return (scope.unit.empty() || event.unit == scope.unit) && (!scope.kind || event.kind == *scope.kind) &&
           csv::text::DayWithin(event.time, scope.from, scope.to);
}

std::vector<std::size_t> Chosen(const std::vector<LoggedEvent>& events, const EventScope& scope) {
    std::vector<std::size_t> chosen;
    // Walking backwards puts the later logged first, and the stable sort keeps that among equal
    // times: for 10:00, 10:01, 10:01 the result is 2, 1, 0.
    for (std::size_t i = events.size(); i-- > 0;)
        if (InScope(events[i].event, scope)) chosen.push_back(i);
    // Times carry the same offset within a zone, so their text sorts as they follow.
    std::stable_sort(chosen.begin(), chosen.end(),
                     [&events](std::size_t a, std::size_t b) { return events[a].event.time > events[b].event.time; });
    return chosen;
}

bool AwaitsAcknowledgement(const LoggedEvent& event) { return IsAlarm(event.event.kind) && !event.Acknowledged(); }

std::size_t AwaitingAcknowledgement(const std::vector<LoggedEvent>& events) {
    return static_cast<std::size_t>(std::count_if(events.begin(), events.end(), AwaitsAcknowledgement));
}

std::vector<std::string> UnitsNewestFirst(const std::vector<LoggedEvent>& events) {
    std::vector<std::string> units;
    std::set<std::string> seen;
    // An empty scope lets every event through. insert reports true only for a unit's first
    // appearance, which is its newest event.
    for (std::size_t i : Chosen(events, {}))
        if (seen.insert(events[i].event.unit).second) units.push_back(events[i].event.unit);
    return units;
}

std::string ExportCsv(const std::vector<LoggedEvent>& events, const std::vector<std::size_t>& chosen) {
    std::string text = std::string(csv::text::kByteOrderMark) +
                       csv::quoted::Line({"Время", "Прибор", "Событие", "Значение", "Квитировано", "Квитировал"});
    for (std::size_t i : chosen) {
        // Each index must lie within `events`, as it is not checked here.
        const LoggedEvent& e = events[i];
        text += csv::quoted::Line({e.event.time, e.event.unit, event_text::WhatText(e.event), e.event.value,
                                   e.acknowledgedAt, e.acknowledgedBy});
    }
    return text;
}

}  // namespace kalvio::events
