#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "Faults.h"
#include "Pdu.h"
#include "Profile.h"
#include "SensorRegisters.h"

namespace kalvio::sim {

// One simulated sensor unit: its 40 registers, a concentration that follows a profile,
// ADC codes that settle towards it, the command register and its tests, and a
// non-volatile copy of its settings. Not thread-safe; the simulator serialises access.
class SensorUnit {
public:
    using Registers = std::array<std::uint16_t, sensor::kRegisterCount>;

    explicit SensorUnit(int address, double now = 0.0);

    // The address the unit answers at now.
    int Address() const { return address_; }

    // Serves one register request at time `now` (seconds on the simulator's clock).
    Response Handle(const Request& request, double now);

    // Brings the live registers (concentration, codes, state word, tests) up to `now`.
    void Update(double now);

    std::uint16_t Register(int reg) const { return registers_.at(static_cast<std::size_t>(reg)); }
    const Registers& AllRegisters() const { return registers_; }
    // Sets a register as the simulator's operator: 30 sets a constant concentration,
    // 2 moves the unit at once; others are written as they are. False for a register
    // the unit does not have.
    bool SetRegister(int reg, std::uint16_t value, double now);

    void SetProfile(const Profile& profile, double now);
    const Profile& CurrentProfile() const { return profile_; }
    // A state word to report instead of the one the unit derives; nothing restores it.
    void ForceStateWord(std::optional<std::uint16_t> word) { forcedState_ = word; }
    // Holds the ADC codes where they are (a settled reading), or lets them follow the
    // concentration again.
    void HoldAdc(bool hold, double now);

    // The non-volatile memory: what command 3 stored, loaded again at start.
    const Registers& Stored() const { return stored_; }
    void LoadStored(const Registers& stored, double now);
    // True once after each store, so the owner can save its state file.
    bool TakeStoredFlag();

    // On an indicator unit's lower line: an unplugged unit does not answer there.
    bool plugged = true;
    FaultSet faults;
    // Whether an indicator unit polling its lower line gets this unit's data.
    bool AnswersOnLine() const;

    // One line for the simulator's status.
    std::string Status() const;

private:
    bool Writable(const Request& request, std::uint8_t& exception) const;
    void Write(int reg, std::uint16_t value, double now);
    void RunCommand(std::uint16_t command, double now);
    double TargetCode(int channel, double concentration) const;
    std::uint16_t DerivedStateWord(double concentration) const;

    int address_;
    Registers registers_{};
    Registers stored_{};
    Profile profile_;
    double profileStart_ = 0.0;
    double lastUpdate_ = 0.0;
    double adc_[2] = {0.0, 0.0};
    bool adcHeld_ = false;
    std::optional<std::uint16_t> forcedState_;
    std::optional<int> pendingAddress_;  // takes effect when the write bracket ends
    bool writeOpen_ = false;             // between command 1 and the end of its bracket
    bool dacHeld_ = false;               // register 28 holds a written code
    std::optional<double> dacTestSince_;
    int outputTestStep_ = -1;  // -1: no discrete-output test
    bool storedFlag_ = false;
    std::string lastCommand_ = "none";
};

// The registers a fresh unit at `address` holds: thresholds 20 and 40, two calibration
// points, a calibrated DAC.
SensorUnit::Registers FactoryRegisters(int address);

}  // namespace kalvio::sim
