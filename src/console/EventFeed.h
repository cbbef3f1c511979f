#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "console/ConsoleSession.h"
#include "events/EventLog.h"
#include "events/UnitWatch.h"
#include "model/PollSnapshot.h"
#include "readings/ReadingRows.h"

namespace kalvio::console {

// What a console's polling tells the event log: each poll of its units, a failed cycle,
// polling started and stopped. Called from the polling thread (start and stop from the
// window's too); a poll that changes nothing writes nothing, so the log's synced appends
// come only with a change. A log that cannot be written is traced once: watching goes on.
class EventFeed {
public:
    explicit EventFeed(const ConsoleSession& session, events::EventLog log = events::EventLog());

    void Started();
    void Stopped();
    // The sensor console's unit, the one its session reaches.
    void Polled(const model::PollSnapshot& snapshot);
    // The indicator console's cells, each the unit of its ID behind the indicator unit.
    void Polled(const std::vector<readings::rows::CellReading>& cells);
    // The console's own link failed this cycle.
    void Failed();

private:
    void Log(const std::vector<events::Event>& events);
    std::string Unit() const;

    const ConsoleSession& session_;
    const events::EventLog log_;
    std::mutex mutex_;
    events::UnitWatch watch_;
    bool polling_ = false;
    bool told_ = false;  // a failed append was traced
};

}  // namespace kalvio::console
