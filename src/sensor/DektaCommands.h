#pragma once

// Command ids of the sensor console's menu and the controls it addresses.
namespace dekta {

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
    kGraphWindow = 100,
};

// Console modes: how the console reaches its unit.
enum Mode : int {
    kIndicatorMode = 3,
    kDirectMode = 5,
    kNewUnitMode = 25,
};

}  // namespace dekta
