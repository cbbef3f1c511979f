#pragma once
#include <array>
#include <cstdint>

// The simulated sensor unit's own register map, written from the unit's register
// table and kept apart from the tool's: a wrong number on either side then shows up
// as a disagreement instead of being mirrored.
namespace kalvio::sim::sensor {

constexpr int kThreshold1 = 0;
constexpr int kThreshold2 = 1;
constexpr int kAddress = 2;
constexpr int kBaudIndex = 3;  // 0 = 4800, 1 = 9600, 2 = 19200 baud
constexpr int kBaudIndexCount = 3;
constexpr std::array<int, kBaudIndexCount> kBaudRates{4800, 9600, 19200};
constexpr int kFirmware = 4;  // the simulator's own use of a register the tool never interprets
constexpr int kCalibrationPoints = 6;
constexpr int kMaxCalibrationPoints = 4;
// Concentration and the two channels' ADC codes of calibration point k, k = 1..4.
constexpr int PointConcentration(int k) { return 7 + 3 * (k - 1); }
constexpr int PointCode1(int k) { return 8 + 3 * (k - 1); }
constexpr int PointCode2(int k) { return 9 + 3 * (k - 1); }
constexpr int kCalibrationYear = 19;
constexpr int kCalibrationMonth = 20;
constexpr int kCalibrationDay = 21;
constexpr int kDac4mA = 23;
constexpr int kDac20mA = 24;
constexpr int kPrepareSource = 25;
constexpr int kAdcCode1 = 26;
constexpr int kAdcCode2 = 27;
constexpr int kDacCode = 28;
constexpr int kConcentration = 30;  // hundredths of a percent
constexpr int kStateWord = 31;
constexpr int kPrepareTarget = 32;
constexpr int kDacTestOutput = 33;  // percent of scale
constexpr int kCommand = 34;
constexpr int kTestCurrent = 39;
constexpr int kRegisterCount = 40;

constexpr int kNewUnitAddress = 25;
constexpr int kMinAddress = 1;
constexpr int kMaxAddress = 247;

// Bits of the state word.
constexpr int kBitThresholdsNotSet = 1;
constexpr int kBitAdcNotCalibrated = 2;
constexpr int kBitDacNotCalibrated = 3;
constexpr int kBitAboveFifty = 5;

// Values of the command register.
constexpr std::uint16_t kCommandEnd = 0;
constexpr std::uint16_t kCommandBeginWrite = 1;
constexpr std::uint16_t kCommandWriteFailed = 2;
constexpr std::uint16_t kCommandStore = 3;
constexpr std::uint16_t kCommandOutputTestStart = 20;
constexpr std::uint16_t kCommandOutputTestStep = 21;
constexpr std::uint16_t kCommandOutputTestEnd = 22;
constexpr std::uint16_t kCommandDacTestStart = 30;
constexpr std::uint16_t kCommandDacTestEnd = 31;
constexpr std::uint16_t kCommandStoreFailed = 0x102;
constexpr std::uint16_t kCommandDirectOutputTest = 0x104;
constexpr std::uint16_t kCommandDirectOutputTestEnd = 0x105;

}  // namespace kalvio::sim::sensor
