#pragma once
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "console/ConsoleSession.h"
#include "ui/DialogModel.h"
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

    // Hears how many alarms of the whole log wait for an engineer, each time this feed
    // logs an alarm and on Recount, from the thread that did. Set before polling.
    void SetAwaitingHandler(std::function<void(std::size_t)> handler) { onAwaiting_ = std::move(handler); }
    // Reads the log (acknowledgements come from any window): from a worker, never the
    // window thread.
    void Recount();

private:
    void Log(const std::vector<events::Event>& events);
    std::string Unit() const;

    const ConsoleSession& session_;
    const events::EventLog log_;
    std::mutex mutex_;
    events::UnitWatch watch_;
    bool polling_ = false;
    bool told_ = false;  // a failed append was traced
    std::function<void(std::size_t)> onAwaiting_;
};

// From now on the window's caption says how many alarms wait for an engineer: "<the
// caption it has now> — тревог без квитирования: 3", the caption alone when none does.
// So an alarm is seen with the event window closed, and no box stops the work.
void ShowAwaitingInCaption(EventFeed& feed, ui::DialogModel& window);

}  // namespace kalvio::console
