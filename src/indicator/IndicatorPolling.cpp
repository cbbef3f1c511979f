/*
 * Polls the indicator unit on a worker thread and keeps the panel, the lamp states and the event
 * feed in step with it. Loop repeats PollOnce, which reads the records and passes them to
 * ShowRecords; a failed cycle goes to AfterFailure, which decides whether the worker goes on.
 * Three locks divide the work: lock_ guards the model, cycleLock_ spans one cycle, and holdLock_
 * serves the wait while cycles are held off. A second worker times the reopen wait after a stop.
 */
#include "indicator/IndicatorPolling.h"

#include <string>
#include <utility>

#include "indicator/PanelView.h"
#include "link/Connect1.h"
#include "link/WatchSetting.h"
#include "platform/MessageSink.h"
#include "platform/Sleeper.h"
#include "platform/Trace.h"
#include "platform/WallClock.h"

using namespace std::chrono_literals;

namespace kalvio::indicator {

using namespace model::indicator;
using Lock = std::lock_guard<std::recursive_mutex>;

IndicatorPolling::IndicatorPolling(ui::DialogModel& window, std::chrono::milliseconds stopBound)
    : window_(window), reopen_(stopBound), poller_(stopBound) {}

// Both flags are cleared before either worker is destroyed, so the two wind down together and not
// one after the other.
IndicatorPolling::~IndicatorPolling() {
    reopen_.ClearRunFlag();
    poller_.ClearRunFlag();
}

void IndicatorPolling::SetConfiguration(int count, const Ids& ids) {
    Lock lock(lock_);
    entryCount_ = count >= 0 && count <= kMaxEntries ? count : 0;
    ids_ = ids;
}

int IndicatorPolling::EntryCount() {
    Lock lock(lock_);
    return entryCount_;
}

std::vector<int> IndicatorPolling::EntryIds() {
    Lock lock(lock_);
    // SetConfiguration keeps the count within 0 to kMaxEntries, so this range stays inside the
    // array.
    return {ids_.begin(), ids_.begin() + entryCount_};
}

int IndicatorPolling::FoundAddress() {
    Lock lock(lock_);
    return foundAddress_;
}

int IndicatorPolling::LampState(int cell) {
    Lock lock(lock_);
    return cell >= 0 && cell < kCellCount ? lamps_[static_cast<std::size_t>(cell)] : panel_view::kLampGrey;
}

// Lamp and record are read under one lock, as SetLamp writes them, so they belong to the same
// update.
std::optional<model::StateRecord> IndicatorPolling::StateOf(int cell) {
    Lock lock(lock_);
    if (cell < 0 || cell >= kCellCount || lamps_[static_cast<std::size_t>(cell)] == panel_view::kLampGrey)
        return std::nullopt;
    return states_[static_cast<std::size_t>(cell)];
}

bool IndicatorPolling::Start(CConnect* link) {
    if (!link) return false;
    // Read before the worker starts, because Loop builds its PollWatch from it.
    watching_ = link::ReadWatchMode();
    if (feed_) feed_->Started();
    return poller_.Start([this, link](const std::atomic<bool>& run) { Loop(link, run); });
}

bool IndicatorPolling::Stop() { return poller_.Stop(); }

void IndicatorPolling::Loop(CConnect* link, const std::atomic<bool>& run) {
    console::PollWatch watch(watching_);
    while (run) {
        if (held_) {
            WaitWhileHeld(run);
            continue;
        }
        int ok = 0;
        std::string why;
        {
            // Lives to the end of this block, so the reason is fetched from it inside. Pauses and
            // failure handling come after the block, where a hold need not wait for them.
            const console::PollWatch::Cycle cycle(watch);
            // HoldCycles sets held_ before it takes this lock: either it waits for this cycle, or
            // the check below sees the flag.
            const std::lock_guard exchanges(cycleLock_);
            // Held after the check above: the job that holds has the line now.
            if (held_) continue;
            ok = PollOnce(*link);
            why = cycle.Why();
        }
        if (ok) {
            ShowLinkState(watch.Succeeded(platform::WallNow()), false);
            platform::SleepFor(PollPause());
            continue;
        }
        if (!AfterFailure(*link, watch, why, run)) break;
    }
    // A stopped console's values are not waiting for the line.
    ShowLinkState(shownLine_, false);
    // Reached after a stop and after a lost link alike.
    if (feed_) feed_->Stopped();
}

void IndicatorPolling::HoldCycles() {
    // Set before the lock is taken; the other way round, a new cycle could slip in between.
    held_ = true;
    // The cycle that began before the hold ends first.
    const std::lock_guard exchanges(cycleLock_);
}

void IndicatorPolling::ResumeCycles() {
    {
        // Under the lock, so the notice cannot fall between the worker's test of held_ and its
        // going to sleep.
        const std::lock_guard lock(holdLock_);
        held_ = false;
    }
    holdChanged_.notify_all();
}

void IndicatorPolling::WaitWhileHeld(const std::atomic<bool>& run) {
    // A stop clears `run` without a notice: looked at again now and then.
    constexpr std::chrono::milliseconds kRecheck{50};
    std::unique_lock lock(holdLock_);
    while (held_ && run) holdChanged_.wait_for(lock, kRecheck);
}

// With watching on, the old values stay in the panel marked stale and polling goes on. With it
// off, the panel is cleared, and the worker ends unless the port itself has gone, in which case
// WaitForPort decides.
bool IndicatorPolling::AfterFailure(CConnect& link, console::PollWatch& watch, const std::string& why,
                                    const std::atomic<bool>& run) {
    link::PortPlace lost;
    const bool gone = link.PortLost(lost);
    if (feed_) feed_->Failed();
    ShowLinkState(watch.Failed(platform::WallNow(), why, gone), watch.On());
    if (!watch.On()) {
        platform::SleepFor(PollPause());
        ClearPanel();
        // A stop asked for during the failed cycle is not a lost link. A pulled adapter
        // has been named already, and is waited for.
        if (!gone) {
            if (run) platform::ShowMessage(kLinkLost);
            return false;
        }
    }
    if (gone) return console::WaitForPort(lost, run);
    platform::SleepFor(PollPause());
    return true;
}

// Compares with what was shown last, so an unchanged state costs the window nothing. The two
// remembered values need no lock, since Loop and AfterFailure both run on the polling worker.
void IndicatorPolling::ShowLinkState(const std::string& line, bool stale) {
    if (line != shownLine_) panel_view::ShowLinkLine(window_, line);
    if (stale != shownStale_) panel_view::MarkStale(window_, stale);
    shownLine_ = line;
    shownStale_ = stale;
}

int IndicatorPolling::PollOnce(CConnect& link) {
    int count = 0;
    Ids ids{};
    {
        // Count and IDs are copied together, so the exchanges run without the lock and a
        // configuration set meanwhile counts from the next cycle.
        Lock lock(lock_);
        count = entryCount_;
        ids = ids_;
    }
    if (count == 0) {
        // Nothing configured (any more): the panel shows no unit, the new one included.
        if (CountChanged(0)) {
            ResetCellsWithoutEntry(0);
            SetFoundAddress(0);
        }
        // Counts as a success although nothing was read, so an empty configuration is not taken
        // for a lost link.
        return 1;
    }
    const auto reads = model::RecordReads(count);
    link::FrameBuffer reply{};
    if (!link.ReadRegisters(reads[0].first, reads[0].count, reply)) return 0;
    if (reads.size() == 2) {
        link::FrameBuffer second{};
        if (!link.ReadRegisters(reads[1].first, reads[1].count, second)) return 0;
        Lock lock(lock_);
        // Joined into the first reply so that ShowRecords can decode every entry by its index from
        // one buffer.
        model::MergeRecordReplies(reply, reads[0].count, second, reads[1].count);
    }
    // The link may have been closed since the reads; the panel is then cleared further down and
    // the records are not shown.
    if (link.IsOpen()) ShowRecords(reply, count, ids);
    if (platform::TraceEnabled()) platform::Trace("ShowEndText  " + std::to_string(reply[0]) + "\n");
    if (!link.IsOpen()) ClearPanel();
    return 1;
}

// The layout is settled first, so that cells without an entry are reset before the new values are
// drawn. The handler and the feed come last and get the whole cycle at once.
void IndicatorPolling::ShowRecords(const link::FrameBuffer& reply, int count, const Ids& ids) {
    if (CountChanged(count)) ResetCellsWithoutEntry(count);
    std::vector<readings::rows::CellReading> cycle;
    for (int i = 0; i < count; ++i) {
        const int cell = model::CellOfEntry(i, count);
        const model::LiveRecord record = model::DecodeLiveRecord(reply, i);
        cycle.push_back({cell, ids[static_cast<std::size_t>(i)], record});
        // The last entry is the new unit's, which shows the found address in place of a number.
        // With four entries, 0 to 2 show their IDs and 3 supplies the address.
        if (i < count - 1) panel_view::ShowNumber(window_, cell, ids[static_cast<std::size_t>(i)]);
        panel_view::ShowValues(window_, cell, record);
        if (i == count - 1) SetFoundAddress(record.foundAddress);
        const model::StateRecord state = model::MakeStateRecord(record);
        SetLamp(cell, model::IsAlarm(state) ? panel_view::kLampRed : panel_view::kLampGreen, state);
    }
    if (onCycle_) onCycle_(cycle);
    if (feed_) feed_->Polled(cycle);
}

// Compares and notes the count in one step: 5 after 5 gives false, while 5 after a clear gives
// true.
bool IndicatorPolling::CountChanged(int count) {
    Lock lock(lock_);
    return std::exchange(laidOutCount_, count) != count;
}

void IndicatorPolling::ResetCellsWithoutEntry(int count) {
    for (int cell = 0; cell < kCellCount; ++cell) {
        if (panel_view::HoldsEntry(cell, count)) continue;
        panel_view::ResetTexts(window_, cell);
        SetLamp(cell, panel_view::kLampGrey, {});
    }
    panel_view::ShowValuesOfEntryCells(window_, count);
}

void IndicatorPolling::SetFoundAddress(int address) {
    {
        Lock lock(lock_);
        foundAddress_ = address;
    }
    panel_view::ShowFoundAddress(window_, address);
}

// Stores lamp and record together, then lets the lock go before drawing, so that readers of the
// model do not wait for the window.
void IndicatorPolling::SetLamp(int cell, int lamp, const model::StateRecord& state) {
    {
        Lock lock(lock_);
        lamps_[static_cast<std::size_t>(cell)] = lamp;
        states_[static_cast<std::size_t>(cell)] = state;
    }
    panel_view::DrawLamp(window_, cell, lamp);
}

void IndicatorPolling::ClearPanel() {
    ResetCellsWithoutEntry(0);
    // Last: a cycle that laid the panel out meanwhile lays it out again.
    Lock lock(lock_);
    // Not 0, which is itself a count PollOnce lays out: with -1 here, the next cycle finds a
    // change whatever its count.
    laidOutCount_ = kNotLaidOut;
}

std::chrono::milliseconds IndicatorPolling::PollPause() {
    Lock lock(lock_);
    return pollPause_;
}

// Goes in pairs with HalvePollPause: 1000 ms becomes 2000 and then 1000 again. A missed half would
// leave polling slow.
void IndicatorPolling::DoublePollPause() {
    Lock lock(lock_);
    pollPause_ *= 2;
}

void IndicatorPolling::HalvePollPause() {
    Lock lock(lock_);
    pollPause_ /= 2;
}

// The generation tells this wait from later ones. If a stop takes 1, a connect 2 and the next stop
// 3, the first wait finds 1 against 3 at its end and leaves the newer flag alone.
void IndicatorPolling::StartReopenWait(int seconds) {
    unsigned generation = 0;
    {
        Lock lock(lock_);
        reopenWait_ = true;
        generation = ++reopenGeneration_;
    }
    // One-second steps, so that closing the console never waits out a whole delay.
    reopen_.Start([this, seconds, generation](const std::atomic<bool>& run) {
        for (int s = 0; s < seconds && run; ++s) platform::SleepFor(1s);
        Lock lock(lock_);
        if (generation == reopenGeneration_) reopenWait_ = false;
    });
}

bool IndicatorPolling::TakeReopenWait() {
    Lock lock(lock_);
    // Moves on even when no wait is pending, so that a timer still running can no longer touch the
    // flag.
    ++reopenGeneration_;
    return std::exchange(reopenWait_, false);
}

bool IndicatorPolling::ReopenWaitPending() {
    Lock lock(lock_);
    return reopenWait_;
}

}  // namespace kalvio::indicator
