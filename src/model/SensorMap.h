#pragma once
#include <array>
#include <cstdint>

#include "link/Connect1.h"

// The sensor unit's holding registers. Numbers are relative: add RegisterBase when the
// unit is reached through an indicator unit.
namespace kalvio::model::sensor {

constexpr int kThreshold1 = 0;         // whole % of the lower explosive limit
constexpr int kThreshold2 = 1;         // whole %, never below threshold 1 when written
constexpr int kAddress = 2;            // the unit's bus address, 1..247, never 25
constexpr int kBaudIndex = 3;          // index into kBaudRates
constexpr int kCalibrationPoints = 6;  // number of calibration points, 1..4
constexpr int kCalibrationYear = 19;
constexpr int kCalibrationMonth = 20;
constexpr int kCalibrationDay = 21;
constexpr int kDac4mA = 23;                                             // DAC code that gives 4 mA
constexpr int kDac20mA = 24;                                            // DAC code that gives 20 mA
constexpr int kPrepareSource = link::CConnect::kPrepareSourceRegister;  // read before every write of a direct link
constexpr int kAdcCode1 = 26;                                           // live ADC code, channel 1
constexpr int kAdcCode2 = 27;                                           // live ADC code, channel 2
constexpr int kDacCode = 28;        // live DAC code; writing it sets the output at once
constexpr int kConcentration = 30;  // hundredths of a percent
constexpr int kStateWord = 31;      // StateBit flags
constexpr int kPrepareTarget = link::CConnect::kPrepareTargetRegister;  // receives register 25's value before a write
constexpr int kDacTestOutput = 33;                                      // percent of scale while the DAC test runs
constexpr int kCommand = link::CConnect::kCommandRegister;              // Command values
constexpr int kTestCurrent = 39;                                        // whole mA for the current-output test
constexpr int kRegisterCount = 40;                                      // registers 0..39 make up the unit's space

// The poll block: registers 0..31 in one read.
constexpr int kPollFirst = 0;
constexpr int kPollCount = 32;

// The calibration record: registers 6..21 written as one block.
constexpr int kCalibrationFirst = 6;
constexpr int kCalibrationCount = 16;
constexpr int kMaxCalibrationPoints = 4;
// Registers of calibration point k, k = 1..4.
constexpr int CalibrationConcentration(int k) { return 7 + 3 * (k - 1); }
constexpr int CalibrationCode1(int k) { return 8 + 3 * (k - 1); }
constexpr int CalibrationCode2(int k) { return 9 + 3 * (k - 1); }

// A new unit answers at this address until it is given its own.
constexpr int kNewUnitAddress = 25;
constexpr int kMinAddress = 1;
constexpr int kMaxAddress = 247;

// Line speeds by the index in register 3.
constexpr std::array<int, 3> kBaudRates{4800, 9600, 19200};

// Bits of the state word's low byte; a word of 0 is the normal state.
enum StateBit : int {
    kAdjustmentMode = 0,
    kThresholdsNotSet = 1,
    kAdcNotCalibrated = 2,
    kDacNotCalibrated = 3,
    kSensingElementFaulty = 4,
    kAboveFiftyPercent = 5,
};
constexpr int kStateBitCount = 6;

// Values written to the command register, each as a single-register write, beside those
// the link's stored write owns (link::CConnect::Command).
enum Command : std::uint16_t {
    kCommandOutputTestStart = 20,  // discrete-output test through an indicator unit
    kCommandOutputTestStep = 21,
    kCommandOutputTestEnd = 22,
    kCommandDacTestStart = 30,
    kCommandDacTestEnd = 31,
    kCommandDirectOutputTest = 260,  // discrete-output test of a directly connected unit
    kCommandDirectOutputTestEnd = 261,
};

}  // namespace kalvio::model::sensor
