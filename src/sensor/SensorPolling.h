#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "model/PollSnapshot.h"

namespace kalvio::link {
class CConnect;
class CComPort;
}  // namespace kalvio::link

namespace kalvio::sensor {

using link::CConnect;
using link::CComPort;

// What the polling worker hands to the console's window.
struct PollEvent {
    enum class Kind { Snapshot, PortClosed, CloseConsole };
    Kind kind = Kind::Snapshot;
    kalvio::model::PollSnapshot snapshot;  // for Snapshot
    int result = 0;                        // for CloseConsole
};

// The sensor console's polling: its link, its run flag and its one worker, which
// reads the poll block, hands each snapshot over and pauses. The worker never touches
// the window; `handover` must queue the event for the window thread and return.
class SensorPolling {
public:
    using Handover = std::function<void(const PollEvent&)>;
    // Waits until `ended` is true while the window keeps serving; empty: just block.
    using Waiter = std::function<void(const std::function<bool()>& ended)>;

    SensorPolling(int consoleMode, Handover handover, Waiter waiter = {});
    ~SensorPolling();
    SensorPolling(const SensorPolling&) = delete;
    SensorPolling& operator=(const SensorPolling&) = delete;

    int Mode() const { return mode_; }
    CConnect* Link() const { return link_; }
    // A link lent by the opener (indicator mode); never closed here.
    void SetLink(CConnect* link) { link_ = link; }

    // In direct mode opens a new serial link first; then starts a worker on the link.
    void StartPolling();
    // Starts a worker on the current link, after the previous one has ended.
    void StartWorker();
    void ClearRunFlag() { running_ = 0; }
    int RunFlag() const { return running_; }
    // Clears the run flag and waits until the worker has left its loop.
    void Stop();
    bool WorkerActive() const;

    int Threshold1() const { return threshold1_; }
    int Threshold2() const { return threshold2_; }
    float Concentration() const { return concentration_; }

private:
    void AwaitWorker();
    void Loop(CConnect* link);

    int mode_;
    Handover handover_;
    Waiter waiter_;
    CConnect* link_ = nullptr;
    std::unique_ptr<CComPort> ownLink_;
    std::atomic<int> running_{0};
    std::atomic<bool> workerEnded_{true};
    std::thread worker_;
    std::atomic<int> threshold1_{0}, threshold2_{0};
    std::atomic<float> concentration_{0.0f};
};

}  // namespace kalvio::sensor
