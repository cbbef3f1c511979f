/*
 * Formats list rows from a log it shares: the row number picks one of the chosen indices, and that
 * index picks the event.
 */
#include "journalview/ShownEvents.h"

#include "events/EventScope.h"
#include "events/EventText.h"
#include "journalview/LogFilter.h"

namespace kalvio::journalview {

ShownEvents::ShownEvents(std::shared_ptr<const std::vector<events::LoggedEvent>> log, std::vector<std::size_t> shown)
    : log_(std::move(log)), shown_(std::move(shown)) {}

std::vector<std::string> ShownEvents::Cells(std::size_t row) const {
    const events::LoggedEvent& e = At(row);
    // Stays empty for an event neither acknowledged nor awaiting it. The name follows the time
    // after a comma only where one is stored.
    std::string acknowledgement;
    if (e.Acknowledged())
        acknowledgement = TimeShown(e.acknowledgedAt) + (e.acknowledgedBy.empty() ? "" : ", " + e.acknowledgedBy);
    else if (events::AwaitsAcknowledgement(e))
        acknowledgement = kAwaiting;
    return {TimeShown(e.event.time), e.event.unit, events::event_text::WhatText(e.event), e.event.value,
            acknowledgement};
}

}  // namespace kalvio::journalview
