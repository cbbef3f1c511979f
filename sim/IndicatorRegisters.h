#pragma once
#include <array>
#include <cstdint>

// The simulated indicator unit's own register map, written from the unit's register
// table and kept apart from the tool's, so that each witnesses the other.
namespace kalvio::sim::indicator {

// Configuration block at 0..9, mirrored word by word by the parameter block in the
// write buffer.
constexpr int kConfigFirst = 0;
constexpr int kBlockWords = 10;
constexpr int kWordAddress = 0;
constexpr int kWordPcBaud = 1;  // index into kBaudRates
constexpr std::array<int, 5> kBaudRates{1200, 2400, 4800, 9600, 19200};
constexpr int kWordScanPeriod = 3;  // tens of milliseconds
constexpr int kWordEntryCount = 4;
constexpr int kWordTcpPort = 9;
constexpr int kEntryCountRegister = 4;

constexpr int kCommand = 21;
constexpr int kWriteBuffer = 22;  // 22..31
constexpr int kWriteBufferWords = 10;
constexpr int kRouteId = 22;
constexpr int kRouteReadSerial = 32;
constexpr int kRouteReadTcp = 34;

// Configuration entry i: 10 registers from 100 + 10i, word 0 the sensor unit's ID.
constexpr int EntryRegister(int i) { return 100 + 10 * i; }
constexpr int kEntryStride = 10;
constexpr int kEntryWords = 9;  // as written into the write buffer
constexpr int kMaxEntries = 21;
constexpr int kMaxSensorUnits = 20;
constexpr int kNewUnitId = 25;

// Live record of entry i: 7 registers from 500 + 7i.
constexpr int RecordRegister(int i) { return 500 + 7 * i; }
constexpr int kRecordWords = 7;
constexpr int kRecordFoundAddress = 0;
constexpr int kRecordThreshold1 = 1;
constexpr int kRecordThreshold2 = 2;
constexpr int kRecordUnused = 3;
constexpr int kRecordConcentration = 4;
constexpr int kRecordStateWord = 5;
constexpr int kRecordLinkLost = 6;

// Routing windows onto the routed sensor unit's registers.
constexpr int kRouteWindowSerial = 800;
constexpr int kRouteWindowTcp = 1200;
constexpr int kRegisterCount = 1350;

// Values of the command register.
constexpr std::uint16_t kCommandApplyParameters = 1;  // only right after kCommandStageParameters
constexpr std::uint16_t kCommandStageParameters = 2;
constexpr std::uint16_t kCommandConfigEnd = 3;
constexpr std::uint16_t kCommandConfigEntry = 4;
constexpr std::uint16_t kCommandConfigBegin = 6;
constexpr std::uint16_t kCommandRouteSerial = 7;
constexpr std::uint16_t kCommandRouteTcp = 9;
constexpr std::uint16_t kCommandApplyPcSide = 10;
constexpr std::uint16_t kCommandApplyLowerLine = 11;
constexpr std::uint16_t kCommandNetworkTake = 15;
constexpr std::uint16_t kCommandNetworkApply = 16;

constexpr int kNetworkWords = 8;  // mask a..d, gateway a..d

// The configuration entry the tool writes for the sensor unit with ID v.
constexpr std::array<std::uint16_t, kEntryWords> Entry(std::uint16_t id) { return {id, 0, 39, 2, 0, 1, 29, 30, 31}; }

// The unit as it leaves the factory.
constexpr std::array<std::uint16_t, kBlockWords> kFactoryBlock{1, 3, 3, 30, 21, 192, 168, 1, 100, 3456};
constexpr std::array<std::uint16_t, kNetworkWords> kFactoryNetwork{255, 255, 248, 0, 192, 168, 1, 100};

}  // namespace kalvio::sim::indicator
