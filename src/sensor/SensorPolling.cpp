#include "sensor/SensorPolling.h"

#include "link/ComPort.h"
#include "model/SensorMap.h"
#include "platform/Sleeper.h"
#include "link/UnitModes.h"
#include "resources/ids/SensorConsoleIds.h"

using namespace std::chrono_literals;

namespace kalvio::sensor {

namespace {

constexpr auto kPause = 500ms;

}  // namespace

SensorPolling::SensorPolling(int consoleMode, Handover handover, Waiter waiter)
    : mode_(consoleMode), handover_(std::move(handover)), waiter_(std::move(waiter)) {}

SensorPolling::~SensorPolling() {
    running_ = 0;
    if (worker_.joinable()) worker_.join();
    if (ownLink_) ownLink_->Close();
}

bool SensorPolling::WorkerActive() const { return worker_.joinable() && !workerEnded_; }

void SensorPolling::StartPolling() {
    // The old worker may still be reading through the link about to be replaced.
    AwaitWorker();
    // A new-unit console whose first open failed has no link yet and gets one here too,
    // or it could never connect again.
    const bool needsOwnLink = mode_ == link::kDirectMode || (mode_ == link::kNewUnitMode && !link_);
    if (needsOwnLink) {
        // The port is opened exclusively: the old link must let go of it first. Left
        // closed, it reopens by itself if it stays the console's link.
        if (ownLink_) ownLink_->Close();
        auto created = std::make_unique<link::CComPort>();
        created->SetDeviceMode(mode_);
        const int opened = created->Open();
        mode_ = created->DeviceMode();
        if (opened) {
            ownLink_ = std::move(created);
            link_ = ownLink_.get();
        } else {
            created->Close();
        }
    }
    if (link_) StartWorker();
}

void SensorPolling::StartWorker() {
    if (!link_) return;
    AwaitWorker();
    running_ = 1;
    workerEnded_ = false;
    worker_ = std::thread([this, link = link_] { Loop(link); });
}

void SensorPolling::Stop() {
    running_ = 0;
    AwaitWorker();
}

void SensorPolling::AwaitWorker() {
    if (!worker_.joinable()) return;
    if (waiter_) waiter_([this] { return workerEnded_.load(); });
    worker_.join();
}

void SensorPolling::Loop(link::CConnect* link) {
    namespace reg = kalvio::model::sensor;
    while (running_) {
        link::FrameBuffer reply{};
        if (!link->ReadRegisters(link::RegisterBase + reg::kPollFirst, reg::kPollCount, reply)) {
            running_ = 0;
            if (mode_ == link::kRoutedMode) handover_({PollEvent::Kind::CloseConsole, {}, 1});
            break;
        }
        if (link->IsOpen()) {
            PollEvent event{PollEvent::Kind::Snapshot, kalvio::model::DecodePollSnapshot(reply), 0};
            threshold1_ = event.snapshot.threshold1;
            threshold2_ = event.snapshot.threshold2;
            concentration_ = event.snapshot.concentration;
            handover_(event);
        } else {
            handover_({PollEvent::Kind::PortClosed, {}, 0});
        }
        // Also after a closed-port report, so that a link that reads without a port
        // cannot make the worker spin.
        kalvio::platform::SleepFor(kPause);
    }
    workerEnded_ = true;
}

}  // namespace kalvio::sensor
