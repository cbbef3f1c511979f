#include "sensor/SensorPolling.h"

#include "link/ComPort.h"
#include "link/UnitModes.h"
#include "model/SensorMap.h"
#include "platform/Sleeper.h"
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
        if (opened) {
            // A unit on its own line: its registers at their own numbers.
            session_.Own(std::move(created), 0);
        } else {
            created->Close();
        }
    }
    if (Link()) StartWorker();
}

bool SensorPolling::StartWorker() {
    CConnect* link = Link();
    if (!link) return false;
    return worker_.Start([this, link](const std::atomic<bool>& run) { Loop(link, run); });
}

void SensorPolling::Loop(link::CConnect* link, const std::atomic<bool>& run) {
    namespace reg = kalvio::model::sensor;
    while (run) {
        link::FrameBuffer reply{};
        // A failed read ends the worker, which clears the run flag.
        if (!link->ReadRegisters(link::RegisterBase + reg::kPollFirst, reg::kPollCount, reply)) {
            if (Mode() == link::kRoutedMode) handover_({PollEvent::Kind::CloseConsole, {}, 1});
            break;
        }
        if (link->IsOpen()) {
            PollEvent event{PollEvent::Kind::Snapshot, kalvio::model::DecodePollSnapshot(reply), 0};
            threshold1_ = event.snapshot.threshold1;
            threshold2_ = event.snapshot.threshold2;
            concentration_ = event.snapshot.concentration;
            session_.KeepPoll(event.snapshot.words);
            handover_(event);
        } else {
            handover_({PollEvent::Kind::PortClosed, {}, 0});
        }
        // Also after a closed-port report, so that a link that reads without a port
        // cannot make the worker spin.
        kalvio::platform::SleepFor(kPause);
    }
}

}  // namespace kalvio::sensor
