#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "IndicatorRegisters.h"
#include "Pdu.h"
#include "SensorUnit.h"

namespace kalvio::sim {

// One simulated indicator unit with the sensor units on its lower line: its
// configuration block, entries, live records, command register, write buffer and the
// routing windows. Not thread-safe; the simulator serialises access.
class IndicatorUnit {
public:
    using Block = std::array<std::uint16_t, indicator::kBlockWords>;
    using Network = std::array<std::uint16_t, indicator::kNetworkWords>;

    // Configured for `ids` (the entry for 25 is appended), each with a sensor unit on
    // the line, plus a new unit at 25 when `newUnit` is set.
    IndicatorUnit(int address, const std::vector<int>& ids, bool newUnit, double now = 0.0);

    // The address it answers at on its PC-side serial line.
    int Address() const { return address_; }

    Response Handle(const Request& request, double now);

    // Polls the lower line: rebuilds every live record from the sensor units.
    void Scan(double now);

    std::vector<std::unique_ptr<SensorUnit>>& Sensors() { return sensors_; }
    // The sensor unit at `address` on the lower line, plugged or not; null when none.
    SensorUnit* SensorAt(int address);
    SensorUnit* AddSensor(int address, double now);

    std::uint16_t Register(int reg);
    bool SetRegister(int reg, std::uint16_t value);

    const Block& ConfigBlock() const { return block_; }
    const Network& NetworkBlock() const { return network_; }
    std::vector<std::uint16_t> EntryIds() const;
    // Restores what a state file kept; entries as their ID words.
    void Restore(const Block& block, const Network& network, const std::vector<std::uint16_t>& ids);
    // True once after each change of its own non-volatile settings.
    bool TakeChangedFlag();

    // Delay that slow sensor units added to the last request, in ms; cleared when taken.
    int TakeForwardDelay() { return std::exchange(forwardDelayMs_, 0); }

    FaultSet faults;

    std::string Status() const;

private:
    Response Read(const Request& request, double now);
    Response Write(const Request& request, double now);
    Response Forward(const Request& request, int window, double now);
    void RunCommand(std::uint16_t command, double now);
    void SetEntries(const std::vector<std::array<std::uint16_t, indicator::kEntryWords>>& entries);
    SensorUnit* Routed();
    void RefreshIfDue(double now);

    int address_;
    std::array<std::uint16_t, indicator::kRegisterCount> registers_{};
    Block block_{};
    Network network_{};
    std::vector<std::array<std::uint16_t, indicator::kEntryWords>> loading_;  // entries of a load in progress
    std::vector<std::unique_ptr<SensorUnit>> sensors_;
    int routedId_ = 0;
    std::uint16_t lastCommandWord_ = 0;  // the value last written to the command register
    double lastScan_ = -1e9;
    bool changed_ = false;
    int forwardDelayMs_ = 0;
    std::string lastCommand_ = "none";
};

}  // namespace kalvio::sim
