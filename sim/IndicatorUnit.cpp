/*
 * Answers Modbus requests as an indicator unit that scans sensor units on a lower line and can
 * route requests to one of them. Handle renews the live records when a scan is due, then serves
 * registers_, while registers from 800 on go through Forward to the routed unit. A host changes
 * the configuration by filling the write buffer and writing a command, which RunCommand carries
 * out. block_ is the configuration the code works with and registers 0..9 are its readable copy,
 * so both have to change together; address_ is the address in force and may lag behind block_.
 */
#include "IndicatorUnit.h"

#include <algorithm>
#include <sstream>

namespace kalvio::sim {

using namespace indicator;

namespace {

// Everything from a window's start up to the next one goes to the routed unit, which
// refuses what lies beyond its own registers.
int WindowOf(int reg) {
    // The higher window is tested first, as 1200 and above would also pass the test for 800. A
    // result of 0 can mean "no window" because neither window starts there.
    if (reg >= kRouteWindowTcp) return kRouteWindowTcp;
    if (reg >= kRouteWindowSerial) return kRouteWindowSerial;
    return 0;
}

int WindowEnd(int window) { return window == kRouteWindowSerial ? kRouteWindowTcp : kRegisterCount; }

bool HostWritable(int reg) { return reg >= kCommand && reg < kWriteBuffer + kWriteBufferWords; }

}  // namespace

IndicatorUnit::IndicatorUnit(int address, const std::vector<int>& ids, bool newUnit, double now) : address_(address) {
    block_ = kFactoryBlock;
    block_[kWordAddress] = static_cast<std::uint16_t>(address);
    network_ = kFactoryNetwork;
    std::vector<std::array<std::uint16_t, kEntryWords>> entries;
    for (int id : ids) {
        // Stops at 20 units so that the new-unit entry still fits as the last of 21.
        if (static_cast<int>(entries.size()) >= kMaxSensorUnits) break;
        entries.push_back(Entry(static_cast<std::uint16_t>(id)));
        AddSensor(id, now);
    }
    entries.push_back(Entry(kNewUnitId));
    if (newUnit) AddSensor(kNewUnitId, now);
    // Must follow the factory block, whose entry count of 21 is replaced here by the real one:
    // three IDs give 4 entries, the new-unit slot included.
    SetEntries(entries);
    std::copy(block_.begin(), block_.end(), registers_.begin() + kConfigFirst);
    Scan(now);
    changed_ = false;
}

SensorUnit* IndicatorUnit::SensorAt(int address) {
    for (auto& s : sensors_)
        if (s->Address() == address) return s.get();
    return nullptr;
}

SensorUnit* IndicatorUnit::AddSensor(int address, double now) {
    sensors_.push_back(std::make_unique<SensorUnit>(address, now));
    return sensors_.back().get();
}

void IndicatorUnit::SetEntries(const std::vector<std::array<std::uint16_t, kEntryWords>>& entries) {
    for (int i = 0; i < kMaxEntries; ++i) {
        const int at = EntryRegister(i);
        // The whole stride is cleared because an entry fills only 9 of its 10 registers, and slots
        // past the end of the list must read as 0.
        std::fill_n(registers_.begin() + at, kEntryStride, 0);
        if (i < static_cast<int>(entries.size()))
            std::copy(entries[i].begin(), entries[i].end(), registers_.begin() + at);
    }
    block_[kWordEntryCount] = static_cast<std::uint16_t>(std::min<std::size_t>(entries.size(), kMaxEntries));
    registers_[kEntryCountRegister] = block_[kWordEntryCount];
    changed_ = true;
}

std::vector<std::uint16_t> IndicatorUnit::EntryIds() const {
    std::vector<std::uint16_t> ids;
    for (int i = 0; i < block_[kWordEntryCount]; ++i) ids.push_back(registers_[EntryRegister(i)]);
    return ids;
}

void IndicatorUnit::Restore(const Block& block, const Network& network, const std::vector<std::uint16_t>& ids) {
    std::vector<std::array<std::uint16_t, kEntryWords>> entries;
    for (auto id : ids) entries.push_back(Entry(id));
    SetEntries(entries);
    block_ = block;
    // The given block has just overwritten the count from SetEntries. It is set again from the
    // list, so that the count matches the entries really in the registers.
    block_[kWordEntryCount] = static_cast<std::uint16_t>(entries.size());
    network_ = network;
    address_ = block_[kWordAddress];
    std::copy(block_.begin(), block_.end(), registers_.begin() + kConfigFirst);
    // Cleared last, because SetEntries raises the flag and a restored state is no change to
    // report.
    changed_ = false;
}

bool IndicatorUnit::TakeChangedFlag() { return std::exchange(changed_, false); }

void IndicatorUnit::Scan(double now) {
    lastScan_ = now;
    const int count = block_[kWordEntryCount];
    const auto ids = EntryIds();
    for (int i = 0; i < count && i < kMaxEntries; ++i) {
        auto* record = &registers_[RecordRegister(i)];
        SensorUnit* unit = nullptr;
        std::uint16_t found = 0;
        if (i == count - 1 && ids[i] == kNewUnitId) {
            // The new-unit slot reports a unit at 25, or one that has left 25 for an
            // address no entry claims yet.
            for (auto& s : sensors_) {
                // The slot's own ID at the end is left out of the search. A unit at 25 ends the
                // loop at once; without one the loop runs on, so the last unclaimed unit in
                // sensors_ is reported.
                const bool claimed = std::find(ids.begin(), ids.end() - 1, s->Address()) != ids.end() - 1;
                if (s->AnswersOnLine() && (s->Address() == kNewUnitId || !claimed)) {
                    unit = s.get();
                    if (s->Address() == kNewUnitId) break;
                }
            }
            found = unit ? static_cast<std::uint16_t>(unit->Address()) : 0;
            if (!unit) std::fill_n(record, kRecordWords, 0);
        } else {
            unit = SensorAt(ids[i]);
            if (unit && !unit->AnswersOnLine()) unit = nullptr;
            // For a unit that does not answer only this flag changes, and the other words keep
            // their last readings. The new-unit slot is cleared instead when it finds nothing.
            record[kRecordLinkLost] = unit ? 0 : 1;
        }
        if (!unit) continue;
        unit->Update(now);
        record[kRecordFoundAddress] = found;
        record[kRecordThreshold1] = unit->Register(sensor::kThreshold1);
        record[kRecordThreshold2] = unit->Register(sensor::kThreshold2);
        record[kRecordUnused] = 0;
        record[kRecordConcentration] = unit->Register(sensor::kConcentration);
        record[kRecordStateWord] = unit->Register(sensor::kStateWord);
        record[kRecordLinkLost] = 0;
    }
    // After a shorter configuration is loaded, the records past its end would otherwise go on
    // showing old readings.
    for (int i = count; i < kMaxEntries; ++i) std::fill_n(&registers_[RecordRegister(i)], kRecordWords, 0);
}

void IndicatorUnit::RefreshIfDue(double now) {
    // The factory value 30 gives 0.3 s. A clock that has gone back scans at once, since the
    // negative difference would otherwise hold up scans until the clock caught up.
    const double period = block_[kWordScanPeriod] * 0.01;
    if (now - lastScan_ >= period || now < lastScan_) Scan(now);
}

SensorUnit* IndicatorUnit::Routed() {
    SensorUnit* unit = routedId_ != 0 ? SensorAt(routedId_) : nullptr;
    return unit && unit->plugged ? unit : nullptr;
}

Response IndicatorUnit::Forward(const Request& request, int window, double now) {
    SensorUnit* unit = Routed();
    if (!unit) return Response::Fail(kGatewayTargetFailed);
    // The unit's own faults as the indicator unit meets them on its lower line: what it
    // cannot read it reports as a target that failed to answer.
    for (const auto& f : unit->faults.NextReply()) {
        if (f.kind == FaultKind::Exception) return Response::Fail(static_cast<std::uint8_t>(f.value));
        if (f.kind == FaultKind::Slow)
            forwardDelayMs_ += f.value;
        else
            return Response::Fail(kGatewayTargetFailed);
    }
    Request routed = request;
    routed.unit = static_cast<std::uint8_t>(unit->Address());
    // The sensor unit counts its registers from 0, so 805 in the window at 800 becomes 5.
    routed.first = static_cast<std::uint16_t>(request.first - window);
    return unit->Handle(routed, now);
}

Response IndicatorUnit::Handle(const Request& request, double now) {
    // The sum is an int, so a start near 65535 cannot wrap round to a low register. The reads and
    // writes below index registers_ without a further check and depend on this one.
    if (request.first + request.count > kRegisterCount) return Response::Fail(kIllegalDataAddress);
    RefreshIfDue(now);
    if (request.function == kReadHolding) return Read(request, now);
    if (request.IsWrite()) return Write(request, now);
    return Response::Fail(kIllegalFunction);
}

Response IndicatorUnit::Read(const Request& request, double now) {
    Response out;
    const int end = request.first + request.count;
    // A read may cross a border: 5 registers from 798 take two from registers_ and then one
    // forwarded request for 3 from 800. Each forwarded part counts as a reply for the sensor
    // unit's faults. If one part fails, the whole read returns its exception, without the values
    // gathered so far.
    for (int reg = request.first; reg < end;) {
        const int window = WindowOf(reg);
        if (window == 0) {
            out.values.push_back(registers_[reg++]);
            continue;
        }
        // One request to the routed unit for the part that lies in its window.
        const int last = std::min(end, WindowEnd(window));
        Request part{
            request.unit, kReadHolding, static_cast<std::uint16_t>(reg), static_cast<std::uint16_t>(last - reg), {}};
        Response r = Forward(part, window, now);
        if (r.exception != kNoException) return r;
        out.values.insert(out.values.end(), r.values.begin(), r.values.end());
        reg = last;
    }
    return out;
}

Response IndicatorUnit::Write(const Request& request, double now) {
    const int end = request.first + request.count;
    const int window = WindowOf(request.first);
    if (window != 0) {
        if (WindowOf(end - 1) != window) return Response::Fail(kIllegalDataAddress);
        return Forward(request, window, now);
    }
    // The writable registers 21..31 are contiguous, so testing both ends covers the span, and a
    // refused write stores nothing.
    if (!HostWritable(request.first) || !HostWritable(end - 1)) return Response::Fail(kIllegalDataAddress);
    // The command is held back until the loop has stored the rest. Register 21 comes before the
    // buffer, so a single write of 21..31 would otherwise run it on the old buffer contents.
    std::optional<std::uint16_t> command;
    for (int i = 0; i < request.count; ++i) {
        const int reg = request.first + i;
        if (reg == kCommand)
            command = request.values[i];
        else
            registers_[reg] = request.values[i];
    }
    if (command) {
        registers_[kCommand] = *command;
        RunCommand(*command, now);
    }
    return {};
}

void IndicatorUnit::RunCommand(std::uint16_t command, double now) {
    const auto buffer = registers_.begin() + kWriteBuffer;
    // Remembered for every command, known or not, so any other one between 2 and 1 cancels the
    // staging, and a second 1 in a row is ignored.
    const std::uint16_t previous = std::exchange(lastCommandWord_, command);
    switch (command) {
        case kCommandConfigBegin:
            loading_.clear();
            lastCommand_ = "configuration load started";
            break;
        case kCommandConfigEntry:
            if (static_cast<int>(loading_.size()) < kMaxEntries) {
                std::array<std::uint16_t, kEntryWords> entry{};
                std::copy_n(buffer, kEntryWords, entry.begin());
                loading_.push_back(entry);
            }
            lastCommand_ = "configuration entry " + std::to_string(loading_.size()) + " taken";
            break;
        case kCommandConfigEnd:
            SetEntries(loading_);
            std::copy(block_.begin(), block_.end(), registers_.begin() + kConfigFirst);
            // Scans without waiting for the period, as the records still belong to the former
            // entries and could be read before the next scan is due.
            Scan(now);
            lastCommand_ = "configuration of " + std::to_string(loading_.size()) + " entries loaded";
            break;
        case kCommandStageParameters: lastCommand_ = "parameters staged"; break;
        case kCommandApplyParameters:
            // The parameters apply on 2 then 1 only: a stray 1 must not take whatever
            // the write buffer happens to hold as the unit's configuration.
            if (previous != kCommandStageParameters) {
                lastCommand_ = "command 1 ignored (not after 2)";
                break;
            }
            // The entry count belongs to the configuration load, not to this block.
            for (int w = 0; w < kBlockWords; ++w)
                if (w != kWordEntryCount) block_[w] = buffer[w];
            std::copy(block_.begin(), block_.end(), registers_.begin() + kConfigFirst);
            changed_ = true;
            lastCommand_ = "parameters applied";
            break;
        case kCommandApplyPcSide:
            // Applying parameters changes block_ only, so the unit keeps answering at its old
            // address until this command. A value outside 1..247, the range of Modbus unit
            // addresses, leaves the old address in force.
            if (block_[kWordAddress] >= 1 && block_[kWordAddress] <= 247) address_ = block_[kWordAddress];
            lastCommand_ = "PC-side line now at address " + std::to_string(address_);
            break;
        case kCommandApplyLowerLine: lastCommand_ = "lower line settings applied"; break;
        case kCommandNetworkTake:
            std::copy_n(buffer, kNetworkWords, network_.begin());
            changed_ = true;
            lastCommand_ = "network block taken";
            break;
        case kCommandNetworkApply: lastCommand_ = "network settings applied"; break;
        case kCommandRouteSerial:
        case kCommandRouteTcp:
            // Both commands set the same single route, so the windows at 800 and 1200 reach one
            // unit and both read-back registers show its ID. The ID is not checked here: one that
            // no unit has makes the next forwarded request fail as a gateway target.
            routedId_ = buffer[0];
            registers_[kRouteReadSerial] = registers_[kRouteReadTcp] = static_cast<std::uint16_t>(routedId_);
            lastCommand_ = routedId_ ? "routed to " + std::to_string(routedId_) : "route released";
            break;
        default: lastCommand_ = "command " + std::to_string(command) + " ignored"; break;
    }
}

// Looks at the registers directly, with no scan and without the routed unit's faults or reply
// count. What lies out of range or has no unit behind it reads as 0, not as an exception.
std::uint16_t IndicatorUnit::Register(int reg) {
    if (reg < 0 || reg >= kRegisterCount) return 0;
    if (const int window = WindowOf(reg)) {
        SensorUnit* unit = Routed();
        return unit && reg - window < sensor::kRegisterCount ? unit->Register(reg - window) : 0;
    }
    return registers_[reg];
}

// Not bound by the limits for hosts: registers outside 21..31 can be set too, and a value put into
// 21 runs no command. Only the routing windows are refused. Block words go into block_ as well,
// and a new address is in force at once, without command 10.
bool IndicatorUnit::SetRegister(int reg, std::uint16_t value) {
    if (reg < 0 || reg >= kRegisterCount || WindowOf(reg) != 0) return false;
    registers_[reg] = value;
    if (reg < kBlockWords) {
        block_[reg] = value;
        if (reg == kWordAddress) address_ = value;
        changed_ = true;
    }
    return true;
}

std::string IndicatorUnit::Status() const {
    std::ostringstream out;
    out << "indicator " << address_ << ": " << block_[kWordEntryCount] << " entries (";
    for (std::size_t i = 0; i < EntryIds().size(); ++i) out << (i ? "," : "") << EntryIds()[i];
    out << "), scan " << block_[kWordScanPeriod] * 10 << " ms, routed to " << routedId_
        << ", last command: " << lastCommand_;
    if (!faults.Empty()) out << ", faults: " << faults.Describe();
    return out.str();
}

}  // namespace kalvio::sim
