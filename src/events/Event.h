#pragma once
#include <string>

namespace kalvio::events {

// What happened: a change of what matters while a console polls.
enum class EventKind {
    PollingStarted,
    PollingStopped,
    LinkLost,
    LinkBack,
    Threshold1Exceeded,
    Threshold1Cleared,
    Threshold2Exceeded,
    Threshold2Cleared,
    StateBitSet,
    StateBitCleared,
};

// Alarms are the events an engineer must see even with the event window closed.
bool IsAlarm(EventKind kind);

struct Event {
    std::string time;  // local, with the offset: 2026-12-15T15:07:53.120+03:00
    std::string unit;  // as the console names it: "адрес 5", or the indicator unit and an ID
    EventKind kind = EventKind::PollingStarted;
    int bit = 0;        // of the state word, for the state-bit kinds
    std::string value;  // the concentration at a threshold event, as shown
    bool operator==(const Event&) const = default;
};

}  // namespace kalvio::events
