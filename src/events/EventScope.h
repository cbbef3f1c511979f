#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "events/EventLog.h"

namespace kalvio::events {

// Which events a window lists: one unit or all, one kind or all, over local days.
struct EventScope {
    std::string unit;               // empty: every unit
    std::optional<EventKind> kind;  // none: every kind
    std::string from;               // "YYYY-MM-DD"; empty: from the first event
    std::string to;                 // "YYYY-MM-DD"; empty: to the last
};

bool InScope(const Event& event, const EventScope& scope);

// The scope's events by index into `events`, newest first; of equal times the one
// logged later first.
std::vector<std::size_t> Chosen(const std::vector<LoggedEvent>& events, const EventScope& scope);

// An alarm waits for an engineer until it is acknowledged.
bool AwaitsAcknowledgement(const LoggedEvent& event);
std::size_t AwaitingAcknowledgement(const std::vector<LoggedEvent>& events);

// The units the events name, the most recently heard first.
std::vector<std::string> UnitsNewestFirst(const std::vector<LoggedEvent>& events);

// The chosen events as a file a spreadsheet opens: the byte-order mark, a header, and a
// line per event with its acknowledgement.
std::string ExportCsv(const std::vector<LoggedEvent>& events, const std::vector<std::size_t>& chosen);

}  // namespace kalvio::events
