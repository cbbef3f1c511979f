#pragma once
// Ids of the indicator console (template 102), its 21-cell panel and its menu 139.
namespace kalvio::ids::indicator_console {

inline constexpr int kTemplate = 102;
inline constexpr int kMenu = 139;

enum Command : int {
    kStart = 32771,
    kStop = 32772,
    kConfigure = 32773,
    kExit = 32774,
    kConnect = 32775,
    kComOptions = 32776,
    kTcpOptions = 32777,
    kLowerLineOptions = 32779,
    kReadRegisters = 32801,
    kHelp = 32804,
    kAbout = 32805,
    kDefaults = 32808,
};

inline constexpr int kPanel = 1116;
inline constexpr int kFoundAddress = 1316;  // "( n )" beside the new-unit cell's number
// Added: the link's state and last failure, and what to try, in a line of its own.
inline constexpr int kLinkLine = 1317;

// Control ids of one cell, cells 0..20 (the new-unit cell last).
struct CellIds {
    int frame = 0;
    int lamp = 0;
    int number = 0;     // the unit's ID, "25" in the new-unit cell
    int unitLabel = 0;  // "% НКПР"
    int threshold1Label = 0;
    int threshold2Label = 0;
    int concentrationLabel = 0;
    int threshold1 = 0;
    int threshold2 = 0;
    int concentration = 0;
};

constexpr CellIds Cell(int cell) {
    if (cell == 0) return {1014, 1015, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013};
    const int b = cell <= 3 ? 1086 + 10 * (cell - 1) : 1146 + 10 * (cell - 4);
    CellIds ids;
    ids.frame = b;
    ids.threshold1Label = b + 1;
    ids.threshold2Label = b + 2;
    ids.concentrationLabel = b + 3;
    ids.unitLabel = b + 4;
    ids.threshold2 = b + 5;
    ids.concentration = b + 6;
    ids.threshold1 = b + 7;
    ids.number = b + 8;
    ids.lamp = b + 9;
    return ids;
}

}  // namespace kalvio::ids::indicator_console
