/*
 * Plays a sensor unit as a table of registers that follows a concentration profile over time.
 * Update brings the measured and derived registers up to `now`; Handle runs it before a request,
 * so reads are current, and again after a write, so the effects show at once. Writes change the
 * working registers, and the store command copies the settings among them to `stored_`. Times are
 * in seconds on one clock that the caller supplies, and ADC codes lag behind the profile while the
 * concentration register does not.
 */
#include "SensorUnit.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

namespace kalvio::sim {

using namespace sensor;

namespace {

// Codes per percent where no calibration tells otherwise.
constexpr double kDefaultSlope = 400.0;
// With the default slope, 50 % gives 6500 + 400 * 50 = 26500, the same as channel 1's factory
// calibration.
constexpr double kDefaultZero = 6500.0;
// ADC codes close on their target with this time constant.
constexpr double kSettleSeconds = 0.8;
// The DAC test sweeps the output in steps of 5 % every 200 ms.
constexpr double kDacTestStepSeconds = 0.2;
constexpr int kDacTestStepPercent = 5;
constexpr std::uint16_t kPrepareWord = 0xA55A;
// Indexed by `outputTestStep_`, so kOutputCount must equal the length of this list.
constexpr const char* kOutputs[] = {"relay 1", "relay 2", "fault relay", "lamp"};
constexpr int kOutputCount = 4;

// The settings kept in non-volatile memory.
bool IsSetting(int reg) { return reg <= kDac20mA || reg == kTestCurrent; }

// Clamps before rounding, so -3 becomes 0 and 70000 becomes 65535 instead of wrapping around.
std::uint16_t ToWord(double value) { return static_cast<std::uint16_t>(std::lround(std::clamp(value, 0.0, 65535.0))); }

}  // namespace

// The two channels differ in slope: (26500 - 6500) / 50 = 400 codes per percent on channel 1,
// (26000 - 6400) / 50 = 392 on channel 2.
SensorUnit::Registers FactoryRegisters(int address) {
    SensorUnit::Registers r{};
    r[kThreshold1] = 20;
    r[kThreshold2] = 40;
    r[kAddress] = static_cast<std::uint16_t>(address);
    r[kBaudIndex] = 1;
    r[kFirmware] = 0x0105;
    r[kCalibrationPoints] = 2;
    r[PointConcentration(1)] = 0;
    r[PointCode1(1)] = 6500;
    r[PointCode2(1)] = 6400;
    r[PointConcentration(2)] = 50;
    r[PointCode1(2)] = 26500;
    r[PointCode2(2)] = 26000;
    r[kCalibrationYear] = 2026;
    r[kCalibrationMonth] = 1;
    r[kCalibrationDay] = 15;
    r[kDac4mA] = 6500;
    r[kDac20mA] = 32500;
    r[kPrepareSource] = kPrepareWord;
    return r;
}

// `stored_` is copied from `registers_`, so `registers_` must be declared before it in the class.
// The ADC starts settled at 0 %, with no run-up from code 0.
SensorUnit::SensorUnit(int address, double now)
    : address_(address), registers_(FactoryRegisters(address)), stored_(registers_) {
    profileStart_ = lastUpdate_ = now;
    adc_[0] = TargetCode(0, 0.0);
    adc_[1] = TargetCode(1, 0.0);
    Update(now);
}

// Takes only the settings into the working registers; measured values are computed afresh.
// `stored_` keeps the whole image as given.
void SensorUnit::LoadStored(const Registers& stored, double now) {
    stored_ = stored;
    for (int r = 0; r < kRegisterCount; ++r)
        if (IsSetting(r)) registers_[r] = stored[r];
    registers_[kPrepareSource] = kPrepareWord;
    // A stored address outside 1..247 is passed over: the unit keeps the address it has, and the
    // register is made to show that one.
    if (stored[kAddress] >= kMinAddress && stored[kAddress] <= kMaxAddress) address_ = stored[kAddress];
    registers_[kAddress] = static_cast<std::uint16_t>(address_);
    const double c = profile_.At(now - profileStart_);
    // The calibration may have changed, so the codes jump to their new targets instead of drifting
    // there over seconds.
    adc_[0] = TargetCode(0, c);
    adc_[1] = TargetCode(1, c);
    Update(now);
}

// The time up to `now` is settled under the old state first. On release, the held time therefore
// does not count as time to catch up.
void SensorUnit::HoldAdc(bool hold, double now) {
    Update(now);
    adcHeld_ = hold;
}

// Reading clears the flag, so several stores between two calls are reported once.
bool SensorUnit::TakeStoredFlag() { return std::exchange(storedFlag_, false); }

void SensorUnit::SetProfile(const Profile& profile, double now) {
    // The old profile applies up to `now`; without this call the ADC would treat the whole time
    // since the last update as spent on the new one.
    Update(now);
    profile_ = profile;
    profileStart_ = now;
    Update(now);
}

// The code channel 0 or 1 would settle at for `c` percent. With the factory points, channel 0 at
// 25 % gives 6500 + 400 * 25 = 16500.
double SensorUnit::TargetCode(int channel, double c) const {
    const int n = registers_[kCalibrationPoints];
    const auto code = [&](int k) { return double(registers_[channel == 0 ? PointCode1(k) : PointCode2(k)]); };
    const auto conc = [&](int k) { return double(registers_[PointConcentration(k)]); };
    if (n < 1 || n > kMaxCalibrationPoints) return kDefaultZero + kDefaultSlope * c;
    // A single point fixes only the offset, so the slope is the default one.
    if (n == 1) return code(1) + kDefaultSlope * (c - conc(1));
    // Piecewise linear through the points, the outer segments extended.
    int k = 1;
    while (k < n - 1 && c > conc(k + 1)) ++k;
    // Points at equal or falling concentrations have no usable slope; the default avoids a
    // division by zero.
    const double span = conc(k + 1) - conc(k);
    const double slope = span > 0 ? (code(k + 1) - code(k)) / span : kDefaultSlope;
    return code(k) + slope * (c - conc(k));
}

// With factory settings at 60 % only bit 5 is set, so the word is 32.
std::uint16_t SensorUnit::DerivedStateWord(double c) const {
    std::uint16_t w = 0;
    if (registers_[kThreshold1] == 0 || registers_[kThreshold2] == 0) w |= 1u << kBitThresholdsNotSet;
    const int n = registers_[kCalibrationPoints];
    if (n < 1 || n > kMaxCalibrationPoints) w |= 1u << kBitAdcNotCalibrated;
    // Two equal ends other than zero count as calibrated.
    if ((registers_[kDac4mA] == 0 && registers_[kDac20mA] == 0) || registers_[kDac20mA] < registers_[kDac4mA])
        w |= 1u << kBitDacNotCalibrated;
    if (c > 50.0) w |= 1u << kBitAboveFifty;
    return w;
}

void SensorUnit::Update(double now) {
    const double c = profile_.At(now - profileStart_);
    // A `now` earlier than the last update moves neither the ADC nor `lastUpdate_` back.
    const double dt = std::max(now - lastUpdate_, 0.0);
    lastUpdate_ = std::max(now, lastUpdate_);
    // After 0.8 s about 63 % of the distance is covered: a jump from 0 to 50 % takes channel 1
    // from 6500 to about 19140. While the target stands still, the result does not depend on how
    // many updates the time is split into.
    const double follow = adcHeld_ ? 0.0 : 1.0 - std::exp(-dt / kSettleSeconds);
    for (int ch = 0; ch < 2; ++ch) adc_[ch] += (TargetCode(ch, c) - adc_[ch]) * follow;

    registers_[kConcentration] = ToWord(c * 100.0);
    registers_[kAdcCode1] = ToWord(adc_[0]);
    registers_[kAdcCode2] = ToWord(adc_[1]);
    registers_[kStateWord] = forcedState_ ? *forcedState_ : DerivedStateWord(c);

    const double dac4 = registers_[kDac4mA], dac20 = registers_[kDac20mA];
    // A running test overrides a held DAC code. If the code is still on hold when the test ends,
    // the register stays at the last test value.
    if (dacTestSince_) {
        const auto steps = static_cast<long>((now - *dacTestSince_) / kDacTestStepSeconds);
        // The modulus is 105 so that 100 % gets its own step: step 20 gives 100, step 21 gives 0
        // again.
        const int percent = static_cast<int>((steps * kDacTestStepPercent) % (100 + kDacTestStepPercent));
        registers_[kDacTestOutput] = static_cast<std::uint16_t>(percent);
        registers_[kDacCode] = ToWord(dac4 + (dac20 - dac4) * percent / 100.0);
    } else if (!dacHeld_) {
        registers_[kDacCode] = ToWord(dac4 + (dac20 - dac4) * std::clamp(c, 0.0, 100.0) / 100.0);
    }
}

// Checks the whole request before Handle writes anything, so a refused write leaves no register
// changed. `exception` is set only when the result is false.
bool SensorUnit::Writable(const Request& request, std::uint8_t& exception) const {
    if (request.first + request.count > kRegisterCount) {
        exception = kIllegalDataAddress;
        return false;
    }
    for (std::size_t i = 0; i < request.values.size(); ++i) {
        const int reg = request.first + static_cast<int>(i);
        const std::uint16_t v = request.values[i];
        const bool bad =
            (reg == kAddress && (v < kMinAddress || v > kMaxAddress)) || (reg == kBaudIndex && v >= kBaudIndexCount);
        if (bad) {
            exception = kIllegalDataValue;
            return false;
        }
    }
    return true;
}

Response SensorUnit::Handle(const Request& request, double now) {
    Update(now);
    if (request.function == kReadHolding) {
        // Comes before the range check, so a count that is too large earns an illegal value even
        // if it also runs past the last register.
        if (request.count > kMaxReadRegisters) return Response::Fail(kIllegalDataValue);
        if (request.first + request.count > kRegisterCount) return Response::Fail(kIllegalDataAddress);
        Response r;
        r.values.assign(registers_.begin() + request.first, registers_.begin() + request.first + request.count);
        return r;
    }
    if (!request.IsWrite()) return Response::Fail(kIllegalFunction);
    std::uint8_t exception = kNoException;
    if (!Writable(request, exception)) return Response::Fail(exception);
    std::optional<std::uint16_t> command;
    for (std::size_t i = 0; i < request.values.size(); ++i) {
        const int reg = request.first + static_cast<int>(i);
        if (reg == kCommand)
            command = request.values[i];
        else
            Write(reg, request.values[i], now);
    }
    // A command written with other registers acts on them, so it runs last.
    if (command) {
        registers_[kCommand] = *command;
        RunCommand(*command, now);
    }
    // Recomputes the derived registers, so a value the tool wrote to the state word or an ADC code
    // does not last.
    Update(now);
    return {};
}

void SensorUnit::Write(int reg, std::uint16_t value, double now) {
    if (reg == kAddress) {
        // Inside a write bracket the unit answers at its old address until the bracket
        // ends, so the store and end commands still reach it; a lone write moves it now.
        if (writeOpen_) {
            // The address register already shows the new value while `address_` still holds the
            // old one.
            pendingAddress_ = value;
        } else {
            address_ = value;
            pendingAddress_.reset();
        }
    }
    // Keeps Update from overwriting the code with one derived from the concentration.
    if (reg == kDacCode) dacHeld_ = true;
    // The profile is the source of this register, so a write has to replace it: 2500 becomes a
    // constant 25 %.
    if (reg == kConcentration) SetProfile(Profile::MakeConstant(value / 100.0), now);
    registers_[reg] = value;
}

// Sets a register directly, without the checks of Writable: an address takes effect even inside a
// write bracket, and a value put in the command register is not run.
bool SensorUnit::SetRegister(int reg, std::uint16_t value, double now) {
    if (reg < 0 || reg >= kRegisterCount) return false;
    if (reg == kAddress) {
        address_ = value;
        pendingAddress_.reset();
    }
    if (reg == kDacCode) dacHeld_ = true;
    if (reg == kConcentration) SetProfile(Profile::MakeConstant(value / 100.0), now);
    // Relies on the two code registers being neighbours, which makes the difference 0 or 1. Unless
    // the ADC is held, the code then closes on its target again.
    if (reg == kAdcCode1 || reg == kAdcCode2) adc_[reg - kAdcCode1] = value;
    registers_[reg] = value;
    Update(now);
    return true;
}

void SensorUnit::RunCommand(std::uint16_t command, double now) {
    switch (command) {
        case kCommandBeginWrite:
            writeOpen_ = true;
            lastCommand_ = "write opened";
            break;
        case kCommandStore:
            for (int r = 0; r < kRegisterCount; ++r)
                if (IsSetting(r)) stored_[r] = registers_[r];
            // The new address is stored although the unit goes on answering at the old one until
            // the end command.
            if (pendingAddress_) stored_[kAddress] = static_cast<std::uint16_t>(*pendingAddress_);
            storedFlag_ = true;
            lastCommand_ = "stored";
            break;
        case kCommandEnd:
            writeOpen_ = false;
            // Taking the pending address also clears it, so a second end command does not move the
            // unit again.
            if (pendingAddress_) address_ = *std::exchange(pendingAddress_, std::nullopt);
            lastCommand_ = "write ended";
            break;
        case kCommandWriteFailed:
        case kCommandStoreFailed:
            // Ends whatever the tool started: a write, a DAC code on hold, a test.
            writeOpen_ = false;
            dacHeld_ = false;
            dacTestSince_.reset();
            registers_[kDacTestOutput] = 0;
            outputTestStep_ = -1;
            lastCommand_ = command == kCommandStoreFailed ? "store failed" : "write aborted";
            break;
        case kCommandDacTestStart:
            dacTestSince_ = now;
            lastCommand_ = "DAC test";
            break;
        case kCommandDacTestEnd:
            dacTestSince_.reset();
            registers_[kDacTestOutput] = 0;
            lastCommand_ = "DAC test ended";
            break;
        case kCommandOutputTestStart:
            outputTestStep_ = 0;
            lastCommand_ = "output test";
            break;
        case kCommandOutputTestStep:
        case kCommandDirectOutputTest:
            // With no test running the step is -1, so the first of these commands selects relay 1;
            // after the lamp it wraps to relay 1.
            outputTestStep_ = (outputTestStep_ + 1) % kOutputCount;
            lastCommand_ = "output test";
            break;
        case kCommandOutputTestEnd:
        case kCommandDirectOutputTestEnd:
            outputTestStep_ = -1;
            lastCommand_ = "output test ended";
            break;
        // An unknown command still gets a normal reply, and its value stays in the command
        // register.
        default: lastCommand_ = "command " + std::to_string(command) + " ignored"; break;
    }
}

// A fault set to hit at every 1 silences the unit unless it is of kind Slow; one with a larger
// `every` does not.
bool SensorUnit::AnswersOnLine() const {
    if (!plugged) return false;
    for (const auto& f : faults.All())
        if (f.kind != FaultKind::Slow && f.every == 1) return false;
    return true;
}

// Shows the registers as of the last Update and does not move time on.
std::string SensorUnit::Status() const {
    std::ostringstream out;
    out << "sensor " << address_ << (plugged ? "" : " (unplugged)") << ": concentration "
        << registers_[kConcentration] / 100.0 << " % (" << Describe(profile_) << "), thresholds "
        << registers_[kThreshold1] << "/" << registers_[kThreshold2] << ", adc " << registers_[kAdcCode1] << "/"
        << registers_[kAdcCode2] << ", dac " << registers_[kDacCode] << ", state " << registers_[kStateWord]
        << ", last command: " << lastCommand_;
    if (!faults.Empty()) out << ", faults: " << faults.Describe();
    if (adcHeld_) out << ", adc held";
    if (writeOpen_) out << ", write open";
    if (dacTestSince_) out << ", DAC test at " << registers_[kDacTestOutput] << " %";
    if (outputTestStep_ >= 0) out << ", output test: " << kOutputs[outputTestStep_] << " on";
    if (pendingAddress_) out << ", moves to " << *pendingAddress_ << " at the end of the write";
    return out.str();
}

}  // namespace kalvio::sim
