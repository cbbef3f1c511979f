/*
 * Puts Modbus requests to a simulated indicator unit in-process and checks its own registers, the
 * sensor units it scans and the windows that pass requests on to one of them. The fixture's Get
 * and Put hand requests to IndicatorUnit::Handle and fail the test on an exception; a test that
 * wants an exception calls Handle itself. Data goes into the write buffer or the route register
 * first, and a command write then acts on it, so the order of Puts matters. Time stands still
 * unless a test assigns `now`.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NamedCase.h"
#include "sim/IndicatorRegisters.h"
#include "sim/IndicatorUnit.h"
#include "sim/SensorRegisters.h"

namespace kalvio::test {
namespace {

using namespace kalvio::sim;
namespace ind = kalvio::sim::indicator;

// The leading 1 stays fixed even after a test moves the unit to address 9, and Handle is still
// expected to answer.
Request Read(int first, int count) { return {1, kReadHolding, std::uint16_t(first), std::uint16_t(count), {}}; }
// The count comes from the values themselves, so the two cannot disagree in a request.
Request Write(int first, std::vector<std::uint16_t> values) {
    return {1, kWriteMultiple, std::uint16_t(first), std::uint16_t(values.size()), values};
}

class Indicator : public ::testing::Test {
protected:
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and compiles only
    // in a void function.
    std::vector<std::uint16_t> Get(int first, int count) {
        const Response r = unit.Handle(Read(first, count), now);
        EXPECT_EQ(r.exception, kNoException) << first;
        return r.values;
    }
    // A failed ASSERT leaves only Put; the calling test runs on, with the register number in the
    // failure message.
    void Put(int first, std::vector<std::uint16_t> values) {
        ASSERT_EQ(unit.Handle(Write(first, std::move(values)), now).exception, kNoException) << first;
    }
    void Command(std::uint16_t value) { Put(ind::kCommand, {value}); }
    // The configuration load as the tool's job runs it.
    void Load(const std::vector<std::uint16_t>& ids) {
        // The begin and end commands bracket the load, and each entry must be in the write buffer
        // before the command that takes it. For 21 ids this makes 1 + 21 × 2 + 1 = 44 requests.
        Command(ind::kCommandConfigBegin);
        for (auto id : ids) {
            const auto entry = ind::Entry(id);
            Put(ind::kWriteBuffer, {entry.begin(), entry.end()});
            Command(ind::kCommandConfigEntry);
        }
        Command(ind::kCommandConfigEnd);
    }

    // Seconds, handed to each request and scan: 0.31 is 310 ms.
    double now = 0.0;
    // Sensor units 5 and 7 make entries 0 and 1; the tests find address 25 behind them as entry 2.
    IndicatorUnit unit{1, {5, 7}, true};
};

TEST_F(Indicator, StartsConfiguredWithTheNewUnitLast) {
    EXPECT_EQ(Get(ind::kEntryCountRegister, 1)[0], 3);
    EXPECT_EQ(Get(ind::EntryRegister(0), 10), (std::vector<std::uint16_t>{5, 0, 39, 2, 0, 1, 29, 30, 31, 0}));
    EXPECT_EQ(Get(ind::EntryRegister(2), 1)[0], 25);
    EXPECT_EQ(Get(ind::EntryRegister(3), 1)[0], 0);
    // Three entries: records at 500..520, the new unit's found address at 514.
    const auto records = Get(ind::RecordRegister(0), 21);
    EXPECT_EQ(records[ind::kRecordThreshold1], 20);
    EXPECT_EQ(records[ind::kRecordLinkLost], 0);
    EXPECT_EQ(records[14 + ind::kRecordFoundAddress], 25);
    EXPECT_EQ(Get(ind::kConfigFirst, 10), (std::vector<std::uint16_t>{1, 3, 3, 30, 3, 192, 168, 1, 100, 3456}));
}

TEST_F(Indicator, ConfigurationLoadReplacesTheEntries) {
    const std::vector<std::uint16_t> ids{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 25};
    Load(ids);
    EXPECT_EQ(Get(ind::kEntryCountRegister, 1)[0], 21);
    for (int i = 0; i < 21; ++i) EXPECT_EQ(Get(ind::EntryRegister(i), 1)[0], ids[i]) << i;
    EXPECT_EQ(Get(310, 1)[0], 0);  // the check read past the last entry finds 0
    // Units 5 and 7 answer on the line; the others are missing.
    EXPECT_EQ(Get(ind::RecordRegister(4) + ind::kRecordLinkLost, 1)[0], 0);
    EXPECT_EQ(Get(ind::RecordRegister(0) + ind::kRecordLinkLost, 1)[0], 1);
    // A finished load raises the flag for state worth keeping.
    EXPECT_TRUE(unit.TakeChangedFlag());
}

TEST_F(Indicator, UnpluggedUnitLosesItsLink) {
    unit.SensorAt(7)->plugged = false;
    // The clock has not moved, so the test scans by hand instead of waiting for the scan period to
    // pass.
    unit.Scan(now);
    EXPECT_EQ(Get(ind::RecordRegister(1) + ind::kRecordLinkLost, 1)[0], 1);
    EXPECT_EQ(Get(ind::RecordRegister(0) + ind::kRecordLinkLost, 1)[0], 0);
    unit.SensorAt(25)->plugged = false;
    unit.Scan(now);
    // Unit 25 is treated differently from unit 7: when it stops answering, its whole
    // seven-register record reads 0, so no lost link is reported for it.
    EXPECT_EQ(Get(ind::RecordRegister(2), 7), std::vector<std::uint16_t>(7, 0));
}

TEST_F(Indicator, RecordsFollowTheSensorUnitsAtTheScanPeriod) {
    unit.SensorAt(5)->SetRegister(sensor::kConcentration, 1951, now);
    // The sensor already holds 1951, but no scan is due at time 0, so the record still shows the
    // earlier value.
    EXPECT_EQ(Get(ind::RecordRegister(0) + ind::kRecordConcentration, 1)[0], 0);
    now = 0.31;  // the default scan period is 300 ms
    EXPECT_EQ(Get(ind::RecordRegister(0) + ind::kRecordConcentration, 1)[0], 1951);
}

struct RouteCase : NamedCase {
    std::uint16_t command;
    int window;
    // Where the indicator reports the address it has routed to, apart from the register in which
    // the address is requested.
    int readRegister;
};

class Routing : public Indicator, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(Routing, WindowReachesTheRoutedUnit) {
    const auto& c = GetParam();
    EXPECT_EQ(unit.Handle(Read(c.window, 1), now).exception, kGatewayTargetFailed);  // nothing routed yet
    // Writing the address alone routes nothing; the command that follows takes it up.
    Put(ind::kRouteId, {7});
    Command(c.command);
    EXPECT_EQ(Get(c.readRegister, 1)[0], 7);
    unit.SensorAt(7)->SetRegister(sensor::kConcentration, 1234, now);
    const auto poll = Get(c.window, 32);
    EXPECT_EQ(poll[sensor::kThreshold1], 20);
    EXPECT_EQ(poll[sensor::kConcentration], 1234);
    // Two registers from the first threshold: 11 lands there and 22 in the second. Unit 5 keeps
    // its 40, which shows that the write reached the routed unit alone.
    Put(c.window + sensor::kThreshold1, {11, 22});
    EXPECT_EQ(unit.SensorAt(7)->Register(sensor::kThreshold2), 22);
    EXPECT_EQ(unit.SensorAt(5)->Register(sensor::kThreshold2), 40);
    // Past the sensor unit's 40 registers the unit itself refuses.
    EXPECT_EQ(unit.Handle(Read(c.window + 30, 11), now).exception, kIllegalDataAddress);
    EXPECT_EQ(Get(ind::kRouteWindowSerial - 2, 3)[2], 11);  // the host's own registers, then the window
    // Released: 0 in register 22, then the route command.
    Put(ind::kRouteId, {0});
    Command(c.command);
    EXPECT_EQ(unit.Handle(Read(c.window, 1), now).exception, kGatewayTargetFailed);
}

// One test body serves both connections: the window at 800 with its read-back in 32, and the one
// at 1200 with 34.
INSTANTIATE_TEST_SUITE_P(Connections, Routing,
                         ::testing::Values(RouteCase{{"Serial"}, ind::kCommandRouteSerial, 800, 32},
                                           RouteCase{{"Tcp"}, ind::kCommandRouteTcp, 1200, 34}),
                         kCaseName);

TEST_F(Indicator, NewUnitMovedThroughTheWindowIsFoundAtItsNewAddress) {
    Put(ind::kRouteId, {25});
    Command(ind::kCommandRouteSerial);
    // The write changes the sensor unit's own address, while the route goes on pointing at 25.
    Put(800 + sensor::kAddress, {26});
    // Well past the 300 ms scan period, so the next read sees a fresh scan.
    now = 1.0;
    EXPECT_EQ(Get(ind::RecordRegister(2) + ind::kRecordFoundAddress, 1)[0], 26);
    // Nothing answers at 25 any more.
    EXPECT_EQ(unit.Handle(Read(800, 1), now).exception, kGatewayTargetFailed);
}

TEST_F(Indicator, UnpluggedRoutedUnitFailsAsAGatewayTarget) {
    Put(ind::kRouteId, {5});
    Command(ind::kCommandRouteTcp);
    // Unplugged after the routing and without a scan: forwarding itself has to notice that nobody
    // answers.
    unit.SensorAt(5)->plugged = false;
    EXPECT_EQ(unit.Handle(Read(1200, 32), now).exception, kGatewayTargetFailed);
}

TEST_F(Indicator, RoutedUnitFaultsAsTheIndicatorMeetsThem) {
    Put(ind::kRouteId, {5});
    Command(ind::kCommandRouteSerial);
    // The sensor unit's own exception code comes back unchanged, not turned into a gateway
    // failure.
    unit.SensorAt(5)->faults.Set({FaultKind::Exception, kDeviceFailure});
    EXPECT_EQ(unit.Handle(Read(800, 1), now).exception, kDeviceFailure);
    // Faults of different kinds add up: the exception is still answered while the delay is set,
    // and clearing the exception leaves the 40 in force.
    unit.SensorAt(5)->faults.Set({FaultKind::Slow, 40});
    EXPECT_EQ(unit.Handle(Read(800, 1), now).exception, kDeviceFailure);
    unit.SensorAt(5)->faults.Clear(FaultKind::Exception);
    EXPECT_EQ(unit.Handle(Read(800, 1), now).exception, kNoException);
    EXPECT_EQ(unit.TakeForwardDelay(), 40);
    unit.SensorAt(5)->faults.Set({FaultKind::Silent});
    unit.Scan(now);
    EXPECT_EQ(Get(ind::RecordRegister(0) + ind::kRecordLinkLost, 1)[0], 1);
}

TEST_F(Indicator, ParametersApplyInTheirOrder) {
    // The fifth value is 0 here, yet the register still reads 3 afterwards: this load does not
    // change it.
    Put(ind::kWriteBuffer, {9, 4, 2, 50, 0, 10, 0, 0, 7, 502});
    Command(ind::kCommandStageParameters);
    Command(ind::kCommandApplyParameters);
    EXPECT_EQ(Get(0, 10), (std::vector<std::uint16_t>{9, 4, 2, 50, 3, 10, 0, 0, 7, 502}));
    EXPECT_EQ(unit.Address(), 1);  // the PC-side line changes with command 10
    Command(ind::kCommandApplyPcSide);
    EXPECT_EQ(unit.Address(), 9);

    Put(ind::kWriteBuffer, {255, 255, 0, 0, 10, 0, 0, 1});
    Command(ind::kCommandNetworkTake);
    Command(ind::kCommandNetworkApply);
    EXPECT_EQ(unit.NetworkBlock(), (IndicatorUnit::Network{255, 255, 0, 0, 10, 0, 0, 1}));
}

TEST_F(Indicator, LoneCommand1AppliesNothing) {
    Put(ind::kWriteBuffer, {5, 4, 2, 50, 0, 10, 0, 0, 7, 502});
    // First with nothing staged, then below with another command in between; neither may apply the
    // buffer.
    Command(ind::kCommandApplyParameters);
    Command(ind::kCommandStageParameters);
    Command(ind::kCommandConfigBegin);  // anything between 2 and 1 breaks the sequence
    Command(ind::kCommandApplyParameters);
    // The address stays 1 as well, since no parameters were applied for this command to bring into
    // use.
    Command(ind::kCommandApplyPcSide);
    EXPECT_EQ(Get(0, 10), (std::vector<std::uint16_t>{1, 3, 3, 30, 3, 192, 168, 1, 100, 3456}));
    EXPECT_EQ(unit.Address(), 1);
    EXPECT_FALSE(unit.TakeChangedFlag());  // nothing for the state file to keep
}

TEST_F(Indicator, ReadsUpTo127RegistersAtOnce) {
    // 127 registers are 254 bytes, the most whole registers that the one-byte count of a Modbus
    // reply can express.
    const auto registers = Get(0, 127);
    ASSERT_EQ(registers.size(), 127u);
    EXPECT_EQ(registers[ind::EntryRegister(2)], 25);
    // This block ends on the last register before the serial window, so it needs no routed unit.
    EXPECT_EQ(Get(ind::kRouteWindowSerial - 127, 127).size(), 127u);
}

TEST_F(Indicator, WritesOnlyWhereTheToolWrites) {
    EXPECT_EQ(unit.Handle(Write(0, {2}), now).exception, kIllegalDataAddress);
    EXPECT_EQ(unit.Handle(Write(100, {2}), now).exception, kIllegalDataAddress);
    // The three values would run from 30 to 32, and 32 is where the serial route is read back.
    EXPECT_EQ(unit.Handle(Write(30, {1, 2, 3}), now).exception, kIllegalDataAddress);
    EXPECT_EQ(unit.Handle(Read(799, 1), now).exception, kNoException);
    // The range is refused for its address, although nothing is routed and a window read would
    // fail as a gateway target.
    EXPECT_EQ(unit.Handle(Read(1349, 2), now).exception, kIllegalDataAddress);
}

}  // namespace
}  // namespace kalvio::test
