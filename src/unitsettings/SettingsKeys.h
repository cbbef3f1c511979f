#pragma once

// The names the settings file gives a unit's values: written and read back by them, so
// they never change once a file was saved.
namespace kalvio::unitsettings::keys {

// A sensor unit.
inline constexpr const char* kThreshold1 = "threshold1";
inline constexpr const char* kThreshold2 = "threshold2";
inline constexpr const char* kSensorAddress = "address";
inline constexpr const char* kSensorBaud = "baud";
inline constexpr const char* kCalibrationPoints = "calibration_points";
inline constexpr const char* kCalibrationPoint = "calibration_point_";  // then 1..4
inline constexpr const char* kCalibrationDate = "calibration_date";
inline constexpr const char* kDac4mA = "dac_4ma";
inline constexpr const char* kDac20mA = "dac_20ma";

// An indicator unit.
inline constexpr const char* kIds = "ids";
inline constexpr const char* kLineBaud = "line_baud";
inline constexpr const char* kScanPeriod = "scan_period_ms";
inline constexpr const char* kIp = "ip";
inline constexpr const char* kTcpPort = "tcp_port";
inline constexpr const char* kMask = "mask";
inline constexpr const char* kGateway = "gateway";
inline constexpr const char* kIndicatorAddress = "address";
inline constexpr const char* kPcBaud = "pc_baud";

}  // namespace kalvio::unitsettings::keys
