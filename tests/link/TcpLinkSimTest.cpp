// The TCP link of the tool against a simulated indicator unit on loopback: reading the
// configuration and records, routing, and each fault as the TCP link meets it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "LinkSettings.h"
#include "NamedCase.h"
#include "RecordingMessageSink.h"
#include "RecordingSleeper.h"
#include "link/LinkMessages.h"
#include "link/TcpLink.h"
#include "model/IndicatorMap.h"
#include "model/LiveRecords.h"
#include "model/PollSnapshot.h"
#include "model/SensorMap.h"
#include "sim/IndicatorRegisters.h"
#include "sim/SensorRegisters.h"
#include "sim/Simulator.h"

namespace kalvio::test {

using namespace link;
namespace {

using kalvio::sim::Direction;
using kalvio::sim::Simulator;
// The tool's maps for what the tool sends, the simulator's own for what the units
// hold: each is the other's witness.
namespace ind = kalvio::model::indicator;
namespace sensor = kalvio::model::sensor;
namespace simulated = kalvio::sim::indicator;
namespace simulatedSensor = kalvio::sim::sensor;

// Each test gets a simulator of its own with sensors 5, 7 and 9 and a link already open to it. The
// link is declared after the simulator, so it is destroyed first and never outlives the unit it
// talks to.
class TcpIndicator : public ::testing::Test {
protected:
    void SetUp() override {
        sim = Simulator::Indicator({5, 7, 9});
        std::string error;
        // Port 0 lets the system pick a free port, which StartTcp returns. It has to reach the
        // settings before Open, because the link takes its address from there.
        const int port = sim->StartTcp("127.0.0.1:0", &error);
        ASSERT_GT(port, 0) << error;
        UseTcpLink(port);
        ASSERT_EQ(link.Open(), 1);
    }
    void TearDown() override { link.Close(); }

    // Counts the requests that reached the unit, since the log holds both directions; the
    // comparison adds 1 for a received entry and 0 for a sent one.
    int Received() {
        int n = 0;
        for (const auto& e : sim->Log().Entries()) n += e.direction == Direction::Received;
        return n;
    }
    // Points the unit's TCP window at sensor `id`. The id goes in before the command that acts on
    // it. A failed ASSERT here leaves just this helper, so the calling test still runs on.
    void Route(std::uint16_t id) {
        const std::uint16_t command = ind::kCommandRouteTcp;
        ASSERT_EQ(link.WriteRegisters(ind::kRouteId, 1, &id), 1);
        ASSERT_EQ(link.WriteRegisters(ind::kCommand, 1, &command), 1);
        FrameBuffer reply{};
        // The result is dropped on purpose: whether the route works shows in the caller's own read
        // through the window.
        link.ReadRegisters(ind::kRouteReadTcp, 1, reply);
    }

    RecordingSleeper sleeper;
    RecordingMessageSink messages;
    std::unique_ptr<Simulator> sim;
    CTcpLink link;
};

// Walks the path of a console: the entry count, then the entries, then the live records. Three
// sensors were given, yet the unit reports four entries, the last with id 25.
TEST_F(TcpIndicator, ConsoleReadsConfigurationAndRecords) {
    FrameBuffer reply{};
    ASSERT_EQ(link.ReadRegisters(ind::kEntryCountRegister, 1, reply), 1);
    const int entries = ReplyWord(reply, 0);
    ASSERT_EQ(entries, 4);
    std::vector<int> ids;
    for (int i = 0; i < entries; ++i) {
        ASSERT_EQ(link.ReadRegisters(ind::EntryRegister(i), 10, reply), 1);
        ids.push_back(ReplyWord(reply, 0));
    }
    EXPECT_EQ(ids, (std::vector<int>{5, 7, 9, 25}));
    // Unit 9 is the third entry, so its record has index 2. The record carries hundredths: 19.51
    // comes back as 1951.
    ASSERT_EQ(sim->Control("unit 9 concentration 19.51"), "ok");
    ASSERT_EQ(sim->Control("scan"), "ok");
    const auto reads = kalvio::model::RecordReads(entries);
    // Four entries fit in one read, which is why indexes 2 and 3 below can both be decoded from
    // the same reply.
    ASSERT_EQ(reads.size(), 1u);
    ASSERT_EQ(link.ReadRegisters(reads[0].first, reads[0].count, reply), 1);
    const auto record = kalvio::model::DecodeLiveRecord(reply, 2);
    EXPECT_EQ(record.concentration, 1951);
    EXPECT_EQ(kalvio::model::MakeStateRecord(record).threshold1Exceeded, 1);
    EXPECT_EQ(kalvio::model::DecodeLiveRecord(reply, 3).foundAddress, 25);
}

// Once routed, sensor 5 answers through the window as if its registers were the indicator's own,
// so the ordinary poll decoder fits the reply.
TEST_F(TcpIndicator, RoutedUnitAt1200) {
    Route(5);
    ASSERT_EQ(sim->Control("unit 5 concentration 3.5"), "ok");
    FrameBuffer reply{};
    ASSERT_EQ(link.ReadRegisters(ind::kRouteWindowTcp, sensor::kPollCount, reply), 1);
    EXPECT_FLOAT_EQ(kalvio::model::DecodePollSnapshot(reply).concentration, 3.5f);
    // RegisterBase lives outside the fixture and shifts the registers WriteAndStore addresses. It
    // must return to 0 before the test ends, so the write in between is checked with EXPECT, which
    // does not leave the test early.
    RegisterBase = ind::kRouteWindowTcp;
    const std::uint16_t thresholds[] = {15, 45};
    EXPECT_EQ(link.WriteAndStore(0, 2, thresholds), 1);
    RegisterBase = 0;
    EXPECT_EQ(sim->Register(simulatedSensor::kThreshold2, 5), 45);
    // Sensor 7 still holds 40, so the write went to the routed sensor and not to its neighbour.
    EXPECT_EQ(sim->Register(simulatedSensor::kThreshold2, 7), 40);

    // With the sensor gone the indicator itself answers with an exception: 0x83 is function 3 with
    // the high bit set, and 0x0B is the Modbus code for a gateway whose target did not respond.
    ASSERT_EQ(sim->Control("unit 5 unplug"), "ok");
    EXPECT_EQ(link.ReadRegisters(ind::kRouteWindowTcp, sensor::kPollCount, reply), 0);
    EXPECT_EQ(reply[1], 0x83);  // the exception is handed back as it came
    EXPECT_EQ(reply[2], 0x0B);
}

// A load is a sequence: begin, then for each entry its words followed by the entry command, then
// end. The words have to be in place before the command that takes them over.
TEST_F(TcpIndicator, ConfigurationLoadAsTheJobSendsIt) {
    const std::uint16_t begin = ind::kCommandConfigBegin, next = ind::kCommandConfigEntry, end = ind::kCommandConfigEnd;
    ASSERT_EQ(link.WriteRegister21(begin), 1);
    for (std::uint16_t id : {std::uint16_t(7), std::uint16_t(25)}) {
        const auto entry = ind::ConfigurationEntry(id);
        // Entry 25 goes word by word and entry 7 as one block; the unit must accept both forms
        // alike.
        if (id == 25) {
            for (int k = 0; k < ind::kEntryWords; ++k) ASSERT_EQ(link.WriteRegisters(22 + k, 1, &entry[k]), 1);
        } else {
            ASSERT_EQ(link.WriteRegisters(22, ind::kEntryWords, entry.data()), 1);
        }
        ASSERT_EQ(link.WriteRegister21(next), 1);
    }
    ASSERT_EQ(link.WriteRegister21(end), 1);
    FrameBuffer reply{};
    ASSERT_EQ(link.ReadRegisters(ind::kEntryCountRegister, 1, reply), 1);
    // Two entries, not six: the load replaced the four the unit started with instead of adding to
    // them.
    EXPECT_EQ(ReplyWord(reply, 0), 2);
    ASSERT_EQ(link.ReadRegisters(ind::EntryRegister(1), 1, reply), 1);
    EXPECT_EQ(ReplyWord(reply, 0), 25);
}

TEST_F(TcpIndicator, StateFileKeepsTheConfigurationAcrossARestart) {
    // SetUp opened the link to the first simulator, which is about to be replaced. The new one
    // gets its own port, so the settings are written again before Open.
    link.Close();
    Simulator::Options options;
    options.kind = Simulator::Kind::Indicator;
    options.sensorIds = {5, 7, 9};
    options.stateFile = std::string(std::getenv("KALVIO_CONFIG_HOME")) + "/indicator.state";
    sim = std::make_unique<Simulator>(options);
    const int port = sim->StartTcp();
    UseTcpLink(port);
    ASSERT_EQ(link.Open(), 1);

    ASSERT_EQ(link.WriteRegister21(ind::kCommandConfigBegin), 1);
    for (std::uint16_t id : {std::uint16_t(9), std::uint16_t(25)}) {
        const auto entry = ind::ConfigurationEntry(id);
        ASSERT_EQ(link.WriteRegisters(ind::kWriteBuffer, ind::kEntryWords, entry.data()), 1);
        ASSERT_EQ(link.WriteRegister21(ind::kCommandConfigEntry), 1);
    }
    ASSERT_EQ(link.WriteRegister21(ind::kCommandConfigEnd), 1);
    // The values 50 and 502 are looked up again after the restart, as the scan period and the TCP
    // port.
    const std::uint16_t parameters[] = {1, 3, 4, 50, 2, 10, 0, 0, 7, 502};
    ASSERT_EQ(link.WriteRegisters(ind::kWriteBuffer, 10, parameters), 1);
    ASSERT_EQ(link.WriteRegister21(ind::kCommandApplyParameters2), 1);
    ASSERT_EQ(link.WriteRegister21(ind::kCommandApplyParameters1), 1);
    link.Close();
    // The first simulator is gone before the second one is built on the same state file, so what
    // is read below can have come through that file alone.
    sim.reset();

    // The options still name sensors 5, 7 and 9, but the entries are 9 and 25: a stored
    // configuration wins over the one given at the start. Registers are read directly, so no port
    // is opened.
    Simulator restarted(options);
    EXPECT_EQ(restarted.Register(simulated::kEntryCountRegister), 2);
    EXPECT_EQ(restarted.Register(simulated::EntryRegister(0)), 9);
    EXPECT_EQ(restarted.Register(simulated::EntryRegister(1)), 25);
    EXPECT_EQ(restarted.Register(simulated::kConfigFirst + simulated::kWordScanPeriod), 50);
    EXPECT_EQ(restarted.Register(simulated::kConfigFirst + simulated::kWordTcpPort), 502);
}

// One fault and what the link makes of it. `fault` is the text behind the simulator's "fault "
// command, and a null `message` means that nothing may be shown.
struct FaultCase : NamedCase {
    const char* fault;
    bool write;
    int result;
    const char* message;
};

class TcpFaults : public TcpIndicator, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(TcpFaults, AsTheLinkMeetsThem) {
    const auto& c = GetParam();
    // Compares the beginning alone, because the simulator repeats the fault behind its "ok".
    ASSERT_EQ(sim->Control(std::string("fault ") + c.fault).rfind("ok", 0), 0u);
    FrameBuffer reply{};
    const std::uint16_t value = 0;
    const int result =
        c.write ? link.WriteRegisters(ind::kRouteId, 1, &value) : link.ReadRegisters(ind::kRecordFirst, 28, reply);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(Received(), 1);  // one attempt, whatever happens
    std::vector<std::string> expected;
    if (c.message) expected.push_back(c.message);
    EXPECT_EQ(messages.TextsOfThisThread(), expected);
}

// Failed reads stay silent, while failed writes speak up: kNoLink where the unit answered with an
// exception, kNotConnected where the connection was lost. A slow reply, a split one and one from a
// wrong unit number still count as data.
INSTANTIATE_TEST_SUITE_P(Modes, TcpFaults,
                         ::testing::Values(FaultCase{{"ExceptionRead"}, "exception 4", false, 0, nullptr},
                                           FaultCase{{"ExceptionWrite"}, "exception 4", true, 0, link_text::kNoLink},
                                           FaultCase{{"Slow"}, "slow 150", false, 1, nullptr},
                                           FaultCase{{"SplitIsCollected"}, "split 4 20", false, 1, nullptr},
                                           FaultCase{{"WrongUnitPasses"}, "wrongaddr 9", false, 1, nullptr},
                                           FaultCase{{"DropRead"}, "drop", false, 0, nullptr},
                                           FaultCase{{"DropWrite"}, "drop", true, 0, link_text::kNotConnected},
                                           FaultCase{{"HeldOpen"}, "hold", false, 0, nullptr}),
                         kCaseName);

// With "every 2" the first request is answered, the second loses its connection and the third is
// answered again.
TEST_F(TcpIndicator, ReconnectsAfterADroppedConnection) {
    ASSERT_EQ(sim->Control("fault drop every 2"), "ok drop every 2");
    FrameBuffer reply{};
    ASSERT_EQ(link.ReadRegisters(ind::kEntryCountRegister, 1, reply), 1);
    EXPECT_EQ(link.ReadRegisters(ind::kEntryCountRegister, 1, reply), 0);
    // The link connects anew by itself; the unit sees a second connection.
    ASSERT_EQ(link.ReadRegisters(ind::kEntryCountRegister, 1, reply), 1);
    EXPECT_EQ(ReplyWord(reply, 0), 4);
    EXPECT_EQ(link.IsOpen(), 1);
    bool second = false;
    // The log names connections by number, so "tcp#2" proves that the third read did not use the
    // old one.
    for (const auto& e : sim->Log().Entries()) second = second || e.channel == "tcp#2";
    EXPECT_TRUE(second);
}

// The register browser reads 127 registers of an indicator unit at once.
TEST_F(TcpIndicator, Reads127RegistersAtOnce) {
    FrameBuffer reply{};
    // 127 registers make 254 data bytes, the most whole words a one-byte count can state; the
    // Modbus standard itself stops at 125.
    ASSERT_EQ(link.ReadRegisters(0, 127, reply), 1);
    EXPECT_EQ(ReplyWord(reply, 120), 9);  // entry 2, unit 9
    EXPECT_EQ(ReplyWord(reply, 126), 29);
    EXPECT_TRUE(messages.All().empty());
}

// Covers the wildcard address, private addresses, a host name and a text without a port. Each must
// give -1 and a reason, not a listening port.
TEST(TcpServer, RefusesToBindOutsideLoopback) {
    auto sim = Simulator::Sensor(1);
    for (const char* address : {"0.0.0.0:1502", "192.168.1.100:3456", "10.0.0.7:0", "example.com:1502", "1.2.3"}) {
        std::string error;
        EXPECT_EQ(sim->StartTcp(address, &error), -1) << address;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace kalvio::test
