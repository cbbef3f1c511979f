#include "sensor/SensorPolling.h"

#include "link/ComPort.h"
#include "link/UnitModes.h"
#include "link/WatchSetting.h"
#include "model/SensorMap.h"
#include "platform/Sleeper.h"
#include "platform/WallClock.h"
#include "resources/ids/SensorConsoleIds.h"

using namespace std::chrono_literals;

namespace kalvio::sensor {

namespace {

constexpr auto kPause = 500ms;

}  // namespace

SensorPolling::SensorPolling(console::ConsoleSession& session, Handover handover, std::chrono::milliseconds stopBound)
    : session_(session), handover_(std::move(handover)), worker_(stopBound) {}

// The worker (the last member) ends here, before the session's link can go.
SensorPolling::~SensorPolling() = default;

void SensorPolling::StartPolling() {
    // The old worker may still be reading through the link about to be replaced.
    if (worker_.Waiting() || !worker_.Stop()) return;
    // A new-unit console whose first open failed has no link yet and gets one here too,
    // or it could never connect again.
    const int mode = session_.Mode();
    const bool needsOwnLink = mode == link::kDirectMode || (mode == link::kNewUnitMode && !Link());
    if (needsOwnLink) {
        // The port is opened exclusively: the old link must let go of it first. Left
        // closed, it reopens by itself if it stays the console's link.
        if (session_.OwnLink()) session_.OwnLink()->Close();
        auto created = std::make_unique<link::CComPort>();
        created->SetDeviceMode(mode);
        const int opened = created->Open();
        session_.SetMode(created->DeviceMode());
        if (!opened) {
            // The link has said why; a worker on the old link would only say it again.
            created->Close();
            return;
        }
        // A unit on its own line: its registers at their own numbers.
        session_.Own(std::move(created), 0);
    }
    if (Link()) StartWorker();
}

bool SensorPolling::StartWorker() {
    CConnect* link = Link();
    if (!link) return false;
    watching_ = link::ReadWatchMode();
    if (feed_) feed_->Started();
    return worker_.Start([this, link](const std::atomic<bool>& run) { Loop(link, run); });
}

void SensorPolling::Loop(link::CConnect* link, const std::atomic<bool>& run) {
    namespace reg = kalvio::model::sensor;
    console::PollWatch watch(watching_);
    while (run) {
        link::FrameBuffer reply{};
        bool read = false;
        std::string why;
        {
            const console::PollWatch::Cycle cycle(watch);
            read = link->ReadRegisters(link::RegisterBase + reg::kPollFirst, reg::kPollCount, reply);
            why = cycle.Why();
        }
        if (!read) {
            if (AfterFailure(*link, watch, why, run)) continue;
            break;
        }
        if (link->IsOpen()) {
            PollEvent event{PollEvent::Kind::Snapshot, kalvio::model::DecodePollSnapshot(reply), 0};
            threshold1_ = event.snapshot.threshold1;
            threshold2_ = event.snapshot.threshold2;
            concentration_ = event.snapshot.concentration;
            session_.KeepPoll(event.snapshot.words);
            handover_(event);
            HandLine(watch.Succeeded(platform::WallNow()), false);
            // After the window has all of this poll: the log may wait for its disk.
            if (feed_) feed_->Polled(event.snapshot);
        } else {
            handover_({PollEvent::Kind::PortClosed, {}, 0});
        }
        // Also after a closed-port report, so that a link that reads without a port
        // cannot make the worker spin.
        kalvio::platform::SleepFor(kPause);
    }
    // A stopped console's values are not waiting for the line.
    HandLine(handedLine_, false);
    if (feed_) feed_->Stopped();
}

bool SensorPolling::AfterFailure(CConnect& link, console::PollWatch& watch, const std::string& why,
                                 const std::atomic<bool>& run) {
    link::PortPlace lost;
    const bool gone = link.PortLost(lost);
    if (feed_) feed_->Failed();
    HandLine(watch.Failed(platform::WallNow(), why, gone), watch.On());
    if (!watch.On()) {
        // The unit's failure ends the worker, as it always did; a routed console goes
        // back to the indicator console, which has the link.
        if (Mode() == link::kRoutedMode) handover_({PollEvent::Kind::CloseConsole, {}, 1});
        if (Mode() == link::kRoutedMode || !gone) return false;
        handover_({PollEvent::Kind::PortClosed, {}, 0});
    }
    // An adapter pulled is waited for; polling goes on when its port returns.
    if (gone) return console::WaitForPort(lost, run);
    kalvio::platform::SleepFor(kPause);
    return true;
}

void SensorPolling::HandLine(const std::string& line, bool stale) {
    if (line == handedLine_ && stale == handedStale_) return;
    handedLine_ = line;
    handedStale_ = stale;
    handover_({PollEvent::Kind::LinkLine, {}, 0, line, stale});
}

}  // namespace kalvio::sensor
