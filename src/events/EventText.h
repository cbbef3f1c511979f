#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "events/Event.h"

// An event, or the acknowledgement of one, as one line of a month's file: RFC 4180
// fields, so a spreadsheet opens the log too. An acknowledgement names the event it
// acknowledges by its time, unit, kind and bit, and says who and when; the file is only
// ever appended to, so acknowledging never rewrites an event.
namespace kalvio::events::event_text {

struct Acknowledgement {
    std::string time;      // when
    std::string engineer;  // who
    Event event;           // what: its time, unit, kind and bit
    bool operator==(const Acknowledgement&) const = default;
};

struct Line {
    std::optional<Event> event;
    std::optional<Acknowledgement> acknowledgement;
};

std::string Header();
std::string EventLine(const Event& event);
std::string AcknowledgementLine(const Acknowledgement& acknowledgement);
// What a line (without its line break) holds: nothing for a damaged one.
std::optional<Line> Parse(std::string_view text);

// The kind as stored and shown: "Превышен порог 1".
const char* KindText(EventKind kind);
// What happened, as the event window shows it: the kind, with the state bit's text.
std::string WhatText(const Event& event);

}  // namespace kalvio::events::event_text
