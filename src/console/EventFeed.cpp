/*
 * Turns a console's polling into events and appends them to the event log. Each public call except
 * Recount and SetAwaitingHandler takes mutex_, lets watch_ work out what changed, and passes the
 * result to Log. Log writes nothing for an empty list, and recounts the waiting alarms when the
 * list holds one.
 */
#include "console/EventFeed.h"

#include <algorithm>
#include <chrono>

#include "csv/CsvText.h"
#include "events/EventScope.h"
#include "journal/Recorder.h"
#include "language/Language.h"
#include "link/Connect1.h"
#include "platform/FileErrorText.h"
#include "platform/Trace.h"
#include "platform/WallClock.h"

namespace kalvio::console {

namespace {

// The clock every file's stamps come from, so events and readings agree.
std::string Now() { return csv::text::TimeStamp(platform::WallNow()); }

}  // namespace

EventFeed::EventFeed(const ConsoleSession& session, events::EventLog log) : session_(session), log_(std::move(log)) {}

std::string EventFeed::Unit() const { return session_.Where().unit; }

void EventFeed::Started() {
    std::lock_guard lock(mutex_);
    // Start and stop may come from more than one thread; the flag lets a repeated call pass
    // without a second event.
    if (polling_) return;
    polling_ = true;
    Log({watch_.Started(Unit(), Now())});
}

void EventFeed::Stopped() {
    std::lock_guard lock(mutex_);
    if (!polling_) return;
    polling_ = false;
    Log({watch_.Stopped(Unit(), Now())});
}

void EventFeed::Polled(const model::PollSnapshot& snapshot) {
    std::lock_guard lock(mutex_);
    Log(watch_.Observe(Unit(), events::ConditionOf(snapshot), Now()));
}

void EventFeed::Polled(const std::vector<readings::rows::CellReading>& cells) {
    std::lock_guard lock(mutex_);
    // One stamp for the whole poll, so the indicator unit's events and those of its cells carry
    // the same time.
    const std::string time = Now();
    const link::CConnect* link = session_.Link();
    const std::string address = std::to_string(link ? link->Place().unitAddress : 0);
    // The indicator unit answered: its own link is back, if it was lost.
    std::vector<events::Event> events = watch_.Observe(Unit(), {}, time);
    for (const auto& cell : cells) {
        const auto more =
            watch_.Observe(journal::UnitName(address, true, cell.unitId), events::ConditionOf(cell.record), time);
        events.insert(events.end(), more.begin(), more.end());
    }
    Log(events);
}

void EventFeed::Failed() {
    std::lock_guard lock(mutex_);
    Log(watch_.LinkFailed(Unit(), Now()));
}

// Takes no lock, because Log calls it with mutex_ already held and std::mutex can't be locked
// twice by one thread. For the same reason the handler must not call back into a method that
// locks.
void EventFeed::Recount() {
    if (onAwaiting_) onAwaiting_(events::AwaitingAcknowledgement(log_.Read()));
}

void EventFeed::Log(const std::vector<events::Event>& events) {
    if (events.empty()) return;
    // told_ is not cleared after a later success, so a feed traces one failed append in its
    // lifetime.
    if (const int error = log_.Append(events); error && !told_) {
        told_ = true;
        platform::Trace("event log not written: " + platform::FileErrorText(error));
    }
    if (std::any_of(events.begin(), events.end(), [](const events::Event& e) { return events::IsAlarm(e.kind); }))
        Recount();
}

void ShowAwaitingInCaption(EventFeed& feed, ui::DialogModel& window) {
    // The caption is copied now, so each count replaces the last one instead of adding to it. The
    // window is held by reference and must outlive the handler.
    feed.SetAwaitingHandler([&window, caption = window.Caption()](std::size_t awaiting) {
        window.SetCaption(awaiting ? caption + language::Tr(" — тревог без квитирования: ") + std::to_string(awaiting)
                                   : caption);
    });
}

}  // namespace kalvio::console
