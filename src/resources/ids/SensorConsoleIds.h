#pragma once
// Ids of the sensor console (template 130) and its menu 146.
namespace kalvio::ids::sensor_console {

inline constexpr int kTemplate = 130;
inline constexpr int kMenu = 146;

enum Command : int {
    kThresholds = 32783,
    kAdcCalibration = 32784,
    kDacCalibration = 32785,
    kDacTest = 32786,
    kOutputTest = 32787,
    kWriteOptions = 32790,
    kStart = 32796,
    kStop = 32797,
    kConnect = 32799,
    kPassword = 32800,
    kReadRegisters = 32802,
    kExit = 32803,
    kHelp = 32806,
    kAbout = 32807,
    // Added beside the original menu, in a range of their own (the readings log's are
    // in ReadingsLogIds.h).
    kSaveGraph = 32842,
};

enum Control : int {
    kThreshold1Field = 1078,
    kThreshold2Field = 1080,
    kConcentrationField = 1081,
    kAdc1HexField = 1082,
    kAdc2HexField = 1083,
    kDacHexField = 1084,
    kAdc1DecField = 1085,
    kAdc2DecField = 1086,
    kDacDecField = 1087,
    kStateLine = 1088,
    kGraphPlaceholder = 1089,
    kGraphScrollBar = 1090,
    kZeroButton = 1156,
    // Added: the link's state and last failure, and what to try, in a line of its own.
    kLinkLine = 1157,
    kCalibrationLine = 1158,  // added: the last ADC calibration and when the next is due
    kGraphWindow = 100,       // the child window the graph is drawn into
};

// The graph's axis labels: time labels in the order they are numbered 5, 10, … 120 s;
// value labels from the lowest up. The zero label serves as the model of the time
// labels' size, the top value label as the model of the value labels'.
inline constexpr int kTimeLabels[24] = {1049, 1050, 1051, 1054, 1055, 1060, 1061, 1062, 1063, 1064, 1065, 1066,
                                        1067, 1068, 1069, 1070, 1071, 1072, 1073, 1074, 1075, 1076, 1077, 1079};
inline constexpr int kValueLabels[5] = {1053, 1056, 1057, 1058, 1059};
inline constexpr int kZeroLabel = 1052;
inline constexpr int kTimeLabelModel = kZeroLabel;
inline constexpr int kValueLabelModel = 1059;

}  // namespace kalvio::ids::sensor_console
