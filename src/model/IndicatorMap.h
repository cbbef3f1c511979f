#pragma once
#include <array>
#include <cstdint>

#include "link/Connect1.h"

// The indicator unit's holding registers. No register base is ever added to them; the
// base applies only inside the routing windows.
namespace kalvio::model::indicator {

// Configuration block (registers 0..9) and the parameter block that mirrors it in the
// write buffer (registers 22..31), word by word.
constexpr int kConfigFirst = 0;
constexpr int kBlockWords = 10;
enum BlockWord : int {
    kWordAddress = 0,     // Modbus address on the PC-side line, 1..247
    kWordPcBaud = 1,      // index into kBaudRates
    kWordLineBaud = 2,    // index into kBaudRates, the line to the sensor units
    kWordScanPeriod = 3,  // tens of milliseconds
    kWordEntryCount = 4,  // configuration entries, the one for 25 included; 0 = not configured
    kWordIp = 5,          // words 5..8: a.b.c.d
    kWordTcpPort = 9,
};
constexpr int kEntryCountRegister = kConfigFirst + kWordEntryCount;

constexpr int kCommand = link::CConnect::kIndicatorCommandRegister;  // Command values
constexpr int kWriteBuffer = link::CConnect::kIndicatorWriteBuffer;  // registers 22..31
constexpr int kWriteBufferWords = 10;
constexpr int kRouteId = 22;          // the ID to route to, alone in the write buffer
constexpr int kRouteReadSerial = 32;  // read once after routing over the serial line
constexpr int kRouteReadTcp = 34;     // read once after routing over TCP

// Configuration entries: entry i at 100 + 10i, word 0 the sensor unit's ID (0 = none).
constexpr int kEntryFirst = 100;
constexpr int kEntryStride = 10;
constexpr int EntryRegister(int i) { return kEntryFirst + kEntryStride * i; }

// Live records: entry i at 500 + 7i.
constexpr int kRecordFirst = 500;
constexpr int kRecordWords = 7;
constexpr int RecordRegister(int i) { return kRecordFirst + kRecordWords * i; }
enum RecordWord : int {
    kRecordFoundAddress = 0,  // address found at the new-unit slot; last entry only
    kRecordThreshold1 = 1,
    kRecordThreshold2 = 2,
    kRecordUnused = 3,
    kRecordConcentration = 4,  // hundredths of a percent
    kRecordStateWord = 5,      // the sensor unit's state word
    kRecordLinkLost = 6,       // non-zero when the sensor unit does not answer
};

// Routing windows: register r of the routed sensor unit.
constexpr int kRouteWindowSerial = 800;
constexpr int kRouteWindowTcp = 1200;
constexpr int kRouteWindowSize = 40;

// The register space a browser may read: 0..1349.
constexpr int kRegisterCount = 1350;

// Up to 20 configured sensor units plus the entry for the new-unit address, always last.
constexpr int kMaxSensorUnits = 20;
constexpr int kMaxEntries = 21;
constexpr int kNewUnitId = 25;
// The console shows one cell per entry; the new-unit entry's cell is always the last.
constexpr int kCellCount = kMaxEntries;
constexpr int kNewUnitCell = kCellCount - 1;

// Line speeds by index, both lines.
constexpr std::array<int, 5> kBaudRates{1200, 2400, 4800, 9600, 19200};

// Values written to register 21.
enum Command : std::uint16_t {
    kCommandApplyParameters1 = 1,  // written after 2, applies the parameter block
    kCommandApplyParameters2 = 2,
    kCommandConfigEnd = 3,        // after the last configuration entry
    kCommandConfigEntry = 4,      // after each configuration entry
    kCommandConfigBegin = 6,      // before the first configuration entry
    kCommandRouteSerial = 7,      // route to the ID in register 22, serial connection
    kCommandRouteTcp = 9,         // the same for TCP
    kCommandApplyPcSide = 10,     // after 2 and 1 when the PC-side address or speed changed
    kCommandApplyLowerLine = 11,  // after 2 and 1 when the lower-line speed or scan period changed
    kCommandNetwork1 = 15,        // after the network block, then 16
    kCommandNetwork2 = 16,
};

// A configuration entry as written into registers 22..30 for the sensor unit with ID v.
constexpr int kEntryWords = 9;
constexpr std::array<std::uint16_t, kEntryWords> ConfigurationEntry(std::uint16_t id) {
    return {id, 0, 39, 2, 0, 1, 29, 30, 31};
}

// Factory defaults: parameter block, network block (mask a..d, gateway a..d) and the
// IDs of the default configuration.
constexpr std::array<std::uint16_t, kBlockWords> kDefaultParameterBlock{1, 3, 3, 30, 21, 192, 168, 1, 100, 3456};
constexpr int kNetworkWords = 8;
constexpr std::array<std::uint16_t, kNetworkWords> kDefaultNetworkBlock{255, 255, 248, 0, 192, 168, 1, 100};
constexpr std::array<std::uint16_t, kMaxEntries> kDefaultEntryIds{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                                                  12, 13, 14, 15, 16, 17, 18, 19, 20, 25};

}  // namespace kalvio::model::indicator
