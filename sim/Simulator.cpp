/*
 * Answers Modbus request frames for one sensor unit or one indicator unit; the constructor creates
 * exactly one of the two and the other methods branch on which is set. ServeRtu and ServeTcp log a
 * frame, then under the mutex parse it, fetch the faults for its reply, run it on the unit, save
 * changed settings and let Deliver shape the answer. The state file is read once at construction
 * and rewritten when a unit reports a store or change. Register access and status take the same
 * mutex and bring the units up to the log's clock before reading them.
 */
#include "Simulator.h"

#include <optional>

#include "PtyServer.h"
#include "RtuFraming.h"
#include "StateFile.h"
#include "TcpFraming.h"
#include "TcpServer.h"

namespace kalvio::sim {

namespace {

// Modbus TCP unit identifiers a unit answers besides its own address.
bool AnyUnit(std::uint8_t unit) { return unit == 0 || unit == 0xFF; }

// The exception a fault answers with instead of the request, if one acts.
std::optional<Response> FaultException(const std::vector<Fault>& faults) {
    // The first Exception fault wins. The caller still passes the whole list to Deliver, so the
    // other faults shape the exception reply as well.
    for (const auto& f : faults)
        if (f.kind == FaultKind::Exception) return Response::Fail(static_cast<std::uint8_t>(f.value));
    return std::nullopt;
}

}  // namespace

Simulator::Simulator(const Options& options) : options_(options) {
    if (options.kind == Kind::Sensor)
        sensor_ = std::make_unique<SensorUnit>(options.address, log_.Now());
    else
        indicator_ = std::make_unique<IndicatorUnit>(options.address, options.sensorIds, options.newUnit, log_.Now());
    // No lock is needed here, as no transport can be running before the constructor returns.
    LoadState();
}

// The TCP threads call back into this object, so they are joined before any member is destroyed.
Simulator::~Simulator() { Stop(); }

std::unique_ptr<Simulator> Simulator::Sensor(int address) {
    Options o;
    o.address = address;
    return std::make_unique<Simulator>(o);
}

std::unique_ptr<Simulator> Simulator::Indicator(const std::vector<int>& ids, int address) {
    Options o;
    o.kind = Kind::Indicator;
    o.address = address;
    o.sensorIds = ids;
    return std::make_unique<Simulator>(o);
}

std::string Simulator::StartPty(const std::string& link, int baud, std::string* error, const LineFaults& line) {
    auto server = std::make_unique<PtyServer>(std::vector<LineUnit>{{this, 0}}, line);
    std::string why;
    // The server replaces pty_ only after it has started, so a failed start leaves the present one
    // untouched.
    if (!server->Start(link, baud, why)) {
        if (error) *error = why;
        return {};
    }
    pty_ = std::move(server);
    return pty_->SlavePath();
}

int Simulator::StartTcp(const std::string& address, std::string* error) {
    auto server = std::make_unique<TcpServer>(*this);
    std::string why;
    if (!server->Start(address, why)) {
        if (error) *error = why;
        return -1;
    }
    tcp_ = std::move(server);
    return tcp_->Port();
}

void Simulator::Stop() {
    if (pty_) pty_->Stop();
    if (tcp_) tcp_->Stop();
}

void Simulator::PullAdapter() {
    if (pty_) pty_->Pull();
}

bool Simulator::PutBackAdapter(std::string* error) {
    std::string why = "not served on a pseudo-terminal";
    if (pty_ && pty_->PutBack(why)) return true;
    if (error) *error = why;
    return false;
}

std::string Simulator::PtyPath() const { return pty_ ? pty_->SlavePath() : std::string(); }
int Simulator::TcpPort() const { return tcp_ ? tcp_->Port() : -1; }
std::string Simulator::TcpAddress() const { return tcp_ ? tcp_->Address() : std::string(); }

// Asked of the unit each time, because a register write can move it; options_.address is only
// where it began.
int Simulator::MainAddress() const { return sensor_ ? sensor_->Address() : indicator_->Address(); }

FaultSet& Simulator::MainFaults() { return sensor_ ? sensor_->faults : indicator_->faults; }

SensorUnit* Simulator::SensorUnitAt(int address) {
    if (sensor_) return sensor_->Address() == address ? sensor_.get() : nullptr;
    return indicator_->SensorAt(address);
}

Response Simulator::Dispatch(const Request& request, double now) {
    return sensor_ ? sensor_->Handle(request, now) : indicator_->Handle(request, now);
}

Delivery Simulator::Deliver(const std::vector<Fault>& faults, std::vector<std::uint8_t> reply, bool rtu) {
    Delivery d = Shape(std::move(reply), faults, rtu, garbageSeed_);
    // The indicator's forwarding delay is added to any delay from the faults. It is only recorded
    // here: the TCP server waits after the mutex is released, so a slow answer on one connection
    // does not hold up the others.
    if (indicator_) d.delayMs += indicator_->TakeForwardDelay();
    return d;
}

Delivery Simulator::ServeRtu(const std::vector<std::uint8_t>& frame, const std::string& channel) {
    log_.Add(channel, Direction::Received, frame);
    // Held until the reply is built, so that a request, its faults and the save of its effects are
    // one step for other threads.
    std::lock_guard lock(mutex_);
    const double now = log_.Now();
    const RtuRequest parsed = ParseRtuRequest(frame.data(), frame.size());
    const bool broadcast = parsed.address == 0;
    // Checked before NextReply, so a frame for another address never reaches the fault set.
    if (!broadcast && parsed.address != MainAddress()) {
        log_.Note(channel, "not for this unit (address " + std::to_string(parsed.address) + ")");
        return Delivery{false};
    }
    if (broadcast) {  // done, never answered
        // A malformed broadcast is dropped silently; a good one can change settings, hence the
        // save below.
        if (parsed.exception == kNoException) Dispatch(parsed.request, now);
        SaveStateIfChanged();
        return Delivery{false};
    }
    // Fetched before the request runs, because an Exception fault must keep it from running. A
    // malformed request fetches faults too, but its own exception comes first.
    const auto faults = MainFaults().NextReply(&parsed.request);
    Response response;
    if (parsed.exception != kNoException)
        response = Response::Fail(parsed.exception);
    else if (auto refused = FaultException(faults))
        response = *refused;  // the request is not done
    else
        response = Dispatch(parsed.request, now);
    // The save is tried before the reply is handed back, so a client that has its answer does not
    // race the file write.
    SaveStateIfChanged();
    // Answers from the address the request was sent to, not MainAddress(), which may have changed
    // while the request ran.
    return Deliver(faults, BuildRtuReply(parsed.address, parsed.request, response), true);
}

Delivery Simulator::ServeTcp(const std::vector<std::uint8_t>& frame, const std::string& channel) {
    log_.Add(channel, Direction::Received, frame);
    std::lock_guard lock(mutex_);
    const double now = log_.Now();
    const TcpRequest parsed = ParseTcpRequest(frame.data(), frame.size());
    if (parsed.protocol != 0) {
        log_.Note(channel, "not Modbus (protocol " + std::to_string(parsed.protocol) + ")");
        return Delivery{false};
    }
    const std::uint8_t unit = parsed.request.unit;
    // Unlike ServeRtu, this comes before the unit check, so a reply to a wrong unit identifier is
    // shaped by the faults as well.
    const auto faults = MainFaults().NextReply(&parsed.request);
    Response response;
    // With the main unit at 5, identifiers 5, 0 and 255 reach it, while 9 gets the gateway
    // exception. Over RTU address 9 would meet silence and 0 would be a broadcast; here 0 is
    // answered.
    if (parsed.exception != kNoException)
        response = Response::Fail(parsed.exception);
    else if (unit != MainAddress() && !AnyUnit(unit))
        response = Response::Fail(kGatewayTargetFailed);
    else if (auto refused = FaultException(faults))
        response = *refused;  // the request is not done
    else
        response = Dispatch(parsed.request, now);
    SaveStateIfChanged();
    return Deliver(faults, BuildTcpReply(parsed, unit, response), false);
}

std::uint16_t Simulator::Register(int reg, int unit) {
    std::lock_guard lock(mutex_);
    const double now = log_.Now();
    if (unit == 0) {
        if (sensor_) {
            sensor_->Update(now);
            // The range check returns 0 where the unit's own accessor would throw.
            return reg >= 0 && reg < sensor::kRegisterCount ? sensor_->Register(reg) : 0;
        }
        indicator_->Scan(now);
        return indicator_->Register(reg);
    }
    SensorUnit* s = SensorUnitAt(unit);
    // An unknown unit or register reads as 0, which the caller cannot tell from a register holding
    // 0.
    if (!s || reg < 0 || reg >= sensor::kRegisterCount) return 0;
    s->Update(now);
    return s->Register(reg);
}

bool Simulator::SetRegister(int reg, std::uint16_t value, int unit) {
    std::lock_guard lock(mutex_);
    const double now = log_.Now();
    if (unit == 0 && indicator_) return indicator_->SetRegister(reg, value);
    // On a sensor simulator both 0 and the unit's present address select it; an address nobody has
    // gives null and so false.
    SensorUnit* s = unit == 0 ? sensor_.get() : SensorUnitAt(unit);
    return s && s->SetRegister(reg, value, now);
}

std::string Simulator::Status() {
    std::lock_guard lock(mutex_);
    return StatusOfUnits();
}

// Takes no lock itself: the caller already holds mutex_, and a std::mutex must not be locked twice
// by one thread.
std::string Simulator::StatusOfUnits() {
    const double now = log_.Now();
    std::string out;
    if (sensor_) {
        sensor_->Update(now);
        out = sensor_->Status();
    } else {
        indicator_->Scan(now);
        out = indicator_->Status();
        for (auto& s : indicator_->Sensors()) {
            s->Update(now);
            out += "\n  " + s->Status();
        }
    }
    if (pty_) out += "\n  rtu on " + pty_->SlavePath();
    if (tcp_) out += "\n  tcp on " + tcp_->Address();
    return out;
}

void Simulator::LoadState() {
    if (options_.stateFile.empty()) return;
    const SavedState state = ReadStateFile(options_.stateFile);
    const double now = log_.Now();
    if (sensor_) {
        // A sensor simulator keeps its only unit under key 0, whatever its address is.
        if (auto it = state.sensors.find(0); it != state.sensors.end()) sensor_->LoadStored(it->second, now);
        return;
    }
    auto& sensors = indicator_->Sensors();
    // Keys are positions in Sensors(), not addresses, so a unit that has moved still finds its
    // memory. With three units configured, an entry for position 3 is ignored.
    for (const auto& [index, regs] : state.sensors)
        if (index < static_cast<int>(sensors.size())) sensors[index]->LoadStored(regs, now);
    // Restored all together or not at all; a file with one of the three missing leaves the
    // indicator as constructed.
    if (state.block && state.network && state.entryIds)
        indicator_->Restore(*state.block, *state.network, *state.entryIds);
    indicator_->Scan(now);
}

void Simulator::SaveStateIfChanged() {
    bool changed = false;
    if (sensor_)
        changed = sensor_->TakeStoredFlag();
    else {
        changed = indicator_->TakeChangedFlag();
        // TakeStoredFlag stands first so that it is called for every unit. The other way round, ||
        // would skip it once changed is true and leave flags set for a later save.
        for (auto& s : indicator_->Sensors()) changed = s->TakeStoredFlag() || changed;
    }
    // The flags are taken before this test, so they are cleared even when no state file is kept.
    if (!changed || options_.stateFile.empty()) return;
    // The file is written whole, so units that did not change must be gathered as well.
    SavedState state;
    if (sensor_)
        state.sensors[0] = sensor_->Stored();
    else {
        for (std::size_t i = 0; i < indicator_->Sensors().size(); ++i)
            state.sensors[static_cast<int>(i)] = indicator_->Sensors()[i]->Stored();
        state.block = indicator_->ConfigBlock();
        state.network = indicator_->NetworkBlock();
        state.entryIds = indicator_->EntryIds();
    }
    // A failed write only leaves a note, and the reply goes out regardless. As the flags are
    // already cleared, the next attempt comes with the next change.
    if (!WriteStateFile(options_.stateFile, state)) log_.Note("state", "cannot write " + options_.stateFile);
}

}  // namespace kalvio::sim
