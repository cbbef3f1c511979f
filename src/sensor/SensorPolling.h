#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "console/ConsoleSession.h"
#include "console/EventFeed.h"
#include "console/PollWatch.h"
#include "link/LinkFwd.h"
#include "model/PollSnapshot.h"
#include "ui/Worker.h"

namespace kalvio::sensor {

using link::CComPort;
using link::CConnect;

// What the polling worker hands to the console's window.
struct PollEvent {
    enum class Kind { Snapshot, PortClosed, CloseConsole, LinkLine };
    Kind kind = Kind::Snapshot;
    kalvio::model::PollSnapshot snapshot;  // for Snapshot
    int result = 0;                        // for CloseConsole
    std::string line;                      // for LinkLine: the link line's text
    bool stale = false;                    // for LinkLine: the values shown are old
};

// The sensor console's polling: its run flag and its one worker, which reads the poll
// block through the session's link, hands each snapshot over and pauses. The worker never touches
// the window; `handover` must queue the event for the window thread and return.
class SensorPolling {
public:
    using Handover = std::function<void(const PollEvent&)>;

    // `stopBound`: how long a stop waits before it reports the worker stuck.
    SensorPolling(console::ConsoleSession& session, Handover handover,
                  std::chrono::milliseconds stopBound = kalvio::ui::Worker::kDefaultBound);
    ~SensorPolling();
    SensorPolling(const SensorPolling&) = delete;
    SensorPolling& operator=(const SensorPolling&) = delete;

    int Mode() const { return session_.Mode(); }
    // Whether the running worker watches (PollWatch): taken from the settings at each start.
    bool Watching() const { return watching_ && worker_.Active(); }
    CConnect* Link() const { return session_.Link(); }
    // Where each poll, failure, start and stop goes for the event log; set before polling.
    void SetEventFeed(console::EventFeed* feed) { feed_ = feed; }

    // In direct mode opens a new serial link for the session first; then starts a
    // worker on the session's link.
    // Nothing starts while a stop waits or when the previous worker is stuck.
    void StartPolling();
    // Starts a worker on the current link, after the previous one has ended. False when
    // none started (no link, a stop waiting, the previous worker stuck).
    bool StartWorker();
    void ClearRunFlag() { worker_.ClearRunFlag(); }
    int RunFlag() const { return worker_.RunFlag() ? 1 : 0; }
    // Clears the run flag and waits, serving the window, until the worker has left its
    // loop. False when it is stuck past the bound (the user has been told).
    bool Stop() { return worker_.Stop(); }
    bool WorkerActive() const { return worker_.Active(); }

    int Threshold1() const { return threshold1_; }
    int Threshold2() const { return threshold2_; }
    float Concentration() const { return concentration_; }

private:
    void Loop(CConnect* link, const std::atomic<bool>& run);
    // After a failed read: false when the worker ends.
    bool AfterFailure(CConnect& link, console::PollWatch& watch, const std::string& why, const std::atomic<bool>& run);
    void HandLine(const std::string& line, bool stale);

    console::ConsoleSession& session_;
    console::EventFeed* feed_ = nullptr;
    std::atomic<bool> watching_ = false;
    Handover handover_;
    // What the worker handed over last.
    std::string handedLine_;
    bool handedStale_ = false;
    std::atomic<int> threshold1_{0}, threshold2_{0};
    std::atomic<float> concentration_{0.0f};
    // Last: destroyed first, so its thread has ended before the link it reads goes.
    kalvio::ui::Worker worker_;
};

}  // namespace kalvio::sensor
