#pragma once
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "console/PollWatch.h"
#include "console/EventFeed.h"
#include "link/Frame.h"
#include "link/LinkFwd.h"
#include "model/IndicatorMap.h"
#include "model/LiveRecords.h"
#include "ui/DialogModel.h"
#include "ui/Worker.h"
#include "readings/ReadingRows.h"

namespace kalvio::indicator {

using link::CConnect;

// The indicator console's per-cell model and its two workers: the polling worker, which
// reads the live records of every entry and shows them in the panel, and the reopen
// wait that runs after each stop. Everything here is guarded by the console lock, which
// is never held across an exchange or while a message is shown.
class IndicatorPolling {
public:
    static constexpr std::chrono::milliseconds kPollPause{1000};
    static constexpr const char* kLinkLost = "Связь с устройством потеряна";

    using Ids = std::array<int, model::indicator::kMaxEntries>;
    // Gets the cells of each cycle shown, on the polling thread; must not wait.
    using CycleHandler = std::function<void(const std::vector<readings::rows::CellReading>&)>;

    IndicatorPolling(ui::DialogModel& window, std::chrono::milliseconds stopBound = ui::Worker::kDefaultBound);
    ~IndicatorPolling();
    IndicatorPolling(const IndicatorPolling&) = delete;
    IndicatorPolling& operator=(const IndicatorPolling&) = delete;

    // Set before polling starts.
    void SetCycleHandler(CycleHandler handler) { onCycle_ = std::move(handler); }
    // Where each cycle, failure, start and stop goes for the event log.
    void SetEventFeed(console::EventFeed* feed) { feed_ = feed; }

    // The entries to poll, taken together so that a cycle never decodes with IDs of
    // another count. A count outside 0..21 is not a configuration and is kept as 0.
    void SetConfiguration(int count, const Ids& ids);
    int EntryCount();
    // The IDs of the entries, as many as the count.
    std::vector<int> EntryIds();
    int FoundAddress();
    int LampState(int cell);
    // The record behind the cell's lamp; none while the lamp is grey, which shows none.
    std::optional<model::StateRecord> StateOf(int cell);

    // Starts the polling worker on `link`; false when none started (a stop still waiting
    // or the previous worker stuck).
    bool Start(CConnect* link);
    // Clears the run flag and waits, serving the window, until the worker has ended.
    // False when it is stuck past the bound (the user has been told).
    bool Stop();
    bool Polling() const { return poller_.Active(); }
    // Whether the running worker watches (PollWatch): taken from the settings at each start.
    bool Watching() const { return watching_ && poller_.Active(); }
    int RunFlag() const { return poller_.RunFlag() ? 1 : 0; }

    // Holds the cycles off while another job has the line to itself, once the cycle under
    // way has ended; ResumeCycles lets them go on. It waits for a cycle's exchanges, so
    // call it off the window thread.
    void HoldCycles();
    void ResumeCycles();

    // One cycle: non-zero when the data was obtained.
    int PollOnce(CConnect& link);
    // Every cell back to "0" and a grey lamp, every text shown.
    void ClearPanel();

    // The poll pause, doubled while a routed sensor console polls the same line.
    std::chrono::milliseconds PollPause();
    void DoublePollPause();
    void HalvePollPause();

    // After a stop: a unit may be reconnected only after `seconds`.
    void StartReopenWait(int seconds);
    // Whether a reopen wait is still running; clears it, so a connect waits it out itself.
    bool TakeReopenWait();
    bool ReopenWaitPending();

private:
    void Loop(CConnect* link, const std::atomic<bool>& run);
    void WaitWhileHeld(const std::atomic<bool>& run);
    // After a failed cycle: false when the worker ends.
    bool AfterFailure(CConnect& link, console::PollWatch& watch, const std::string& why, const std::atomic<bool>& run);
    // The link line and the stale mark, handed to the window when they change.
    void ShowLinkState(const std::string& line, bool stale);
    void ShowRecords(const link::FrameBuffer& reply, int count, const Ids& ids);
    // Whether the panel was laid out for another count than `count`; it is now noted as
    // laid out for `count`.
    bool CountChanged(int count);
    // Shows the values of the cells that hold one of `count` entries and resets the
    // others, so no cell keeps what an earlier configuration put there.
    void ResetCellsWithoutEntry(int count);
    void SetFoundAddress(int address);
    void SetLamp(int cell, int lamp, const model::StateRecord& state);

    ui::DialogModel& window_;
    CycleHandler onCycle_;
    console::EventFeed* feed_ = nullptr;
    std::atomic<bool> watching_ = false;
    // What the worker showed last.
    std::string shownLine_;
    bool shownStale_ = false;
    std::recursive_mutex lock_;
    // Held over each cycle's exchanges, so a hold waits for the cycle under way.
    std::mutex cycleLock_;
    std::atomic<bool> held_ = false;
    std::mutex holdLock_;
    std::condition_variable holdChanged_;
    int entryCount_ = 0;
    Ids ids_{};
    std::array<int, model::indicator::kCellCount> lamps_{};
    std::array<model::StateRecord, model::indicator::kCellCount> states_{};
    int foundAddress_ = 0;
    // The entry count the panel's cells were laid out for; none after a clear.
    static constexpr int kNotLaidOut = -1;
    int laidOutCount_ = kNotLaidOut;
    std::chrono::milliseconds pollPause_ = kPollPause;
    bool reopenWait_ = false;
    // Each reopen wait clears the flag only while no later stop or connect has taken it.
    unsigned reopenGeneration_ = 0;
    // Last: destroyed first, so their threads end before what they use goes.
    ui::Worker reopen_;
    ui::Worker poller_;
};

}  // namespace kalvio::indicator
