// The link of the tool against the simulator on a pseudo-terminal: traffic, and each
// fault as the serial link meets it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "LinkSettings.h"
#include "NamedCase.h"
#include "RecordingMessageSink.h"
#include "RecordingSleeper.h"
#include "link/ComPort.h"
#include "link/LinkMessages.h"
#include "model/PollSnapshot.h"
#include "model/SensorMap.h"
#include "sim/SensorRegisters.h"
#include "sim/Simulator.h"

namespace kalvio::test {

using namespace link;
namespace {

using kalvio::sim::Direction;
using kalvio::sim::Simulator;
// The tool's map for what the tool sends, the simulator's own for what the unit holds:
// each is the other's witness.
namespace sensor = kalvio::model::sensor;
namespace simulated = kalvio::sim::sensor;

// (function, first register) of every request the simulator received.
using Requests = std::vector<std::pair<int, int>>;

// Walks the log from the simulator's start and keeps received entries long enough to hold a first
// register. Byte 1 is the function, bytes 2 and 3 the register with its high byte first: 01 10 00
// 20 gives (16, 32). Repeated requests stay in the list, so its size also shows retries.
Requests RequestsSeen(Simulator& sim) {
    Requests out;
    for (const auto& e : sim.Log().Entries())
        if (e.direction == Direction::Received && e.bytes.size() >= 4)
            out.emplace_back(e.bytes[1], e.bytes[2] << 8 | e.bytes[3]);
    return out;
}

// Runs a real CComPort against a simulator. SetUp connects to a sensor at unit 1; a test that
// needs another unit closes the link and calls Start again.
class SerialLink : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterBase = 0;
        Start(Simulator::Sensor(1), 1);
    }
    void TearDown() override { link.Close(); }

    // Assigning the new simulator destroys the former one, so a link that is still open must be
    // closed before this call. The terminal's path has to be in the link settings before Open,
    // which connects by them. A failed assertion here leaves this helper but not a test body that
    // called it.
    void Start(std::unique_ptr<Simulator> simulator, int unit) {
        sim = std::move(simulator);
        std::string error;
        const std::string path = sim->StartPty({}, 0, &error);
        ASSERT_FALSE(path.empty()) << error;
        UseSerialLink(path, unit);
        ASSERT_EQ(link.Open(), 1);
    }

    RecordingSleeper sleeper;
    RecordingMessageSink messages;
    std::unique_ptr<Simulator> sim;
    // Declared last and so destroyed first, while the simulator and the message sink still exist.
    CComPort link;
};

TEST_F(SerialLink, PollReadsWhatTheUnitHolds) {
    ASSERT_EQ(sim->Control("concentration 19.51"), "ok");
    FrameBuffer reply{};
    ASSERT_EQ(link.ReadRegisters(0, sensor::kPollCount, reply), 1);
    const auto snapshot = kalvio::model::DecodePollSnapshot(reply);
    EXPECT_EQ(snapshot.threshold1, sim->Register(simulated::kThreshold1));
    EXPECT_EQ(snapshot.dacCode, sim->Register(simulated::kDacCode));
    EXPECT_FLOAT_EQ(snapshot.concentration, 19.51f);
    const auto log = sim->Log().Entries();
    ASSERT_GE(log.size(), 2u);
    // Opening the link sends no request, so the poll is the first entry of the log.
    EXPECT_EQ(kalvio::sim::Hex(log[0].bytes), "01 03 00 00 00 20 44 12");
    EXPECT_EQ(log[1].direction, Direction::Sent);
    // 32 registers give 64 data bytes; unit address, function, byte count and two CRC bytes are
    // the other five.
    EXPECT_EQ(log[1].bytes.size(), 5u + 64u);
    EXPECT_TRUE(messages.All().empty());
}

TEST_F(SerialLink, StoredWriteInDirectModeHasTheExactSequence) {
    link.SetDeviceMode(kalvio::link::kDirectMode);
    const std::uint16_t thresholds[] = {25, 30};
    ASSERT_EQ(link.WriteAndStore(0, 2, thresholds), 1);
    // In direct mode each write is preceded by a read at register 25 and a write at register 32.
    // The data write to register 0 has one write to register 34 before it and two after it, so the
    // four writes make twelve requests. The 25 here is a register; the 25 among the thresholds is
    // a value.
    const Requests prepared{{3, 25}, {16, 32}};
    Requests expected;
    for (int target : {34, 0, 34, 34}) {
        expected.insert(expected.end(), prepared.begin(), prepared.end());
        expected.emplace_back(16, target);
    }
    EXPECT_EQ(RequestsSeen(*sim), expected);
    EXPECT_EQ(sim->Register(simulated::kThreshold1), 25);
    // The preparation carries a value from one register to the other, so both must hold the same
    // at the end.
    EXPECT_EQ(sim->Register(simulated::kPrepareTarget), sim->Register(simulated::kPrepareSource));
    EXPECT_NE(sim->Status().find("last command: write ended"), std::string::npos);
}

TEST_F(SerialLink, WritesAtAnyLegalSize) {
    std::vector<std::uint16_t> values(sensor::kRegisterCount);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::uint16_t>(i + 1);
    // Index plus one would be harmful in these three registers: it could move the unit to another
    // address or speed, or give it a command. Address 1 is the one the unit already has.
    values[sensor::kAddress] = 1;
    values[sensor::kBaudIndex] = 2;
    values[sensor::kCommand] = 0;
    ASSERT_EQ(link.WriteRegisters(0, sensor::kRegisterCount, values.data()), 1);
    // Each ordinary register got its index plus one, so 40 is what the register at index 39 must
    // hold.
    EXPECT_EQ(sim->Register(simulated::kTestCurrent), 40);
}

TEST_F(SerialLink, NewUnitTakesItsAddressFromALoneWrite) {
    link.Close();
    Start(Simulator::Sensor(sensor::kNewUnitAddress), sensor::kNewUnitAddress);
    // Opening the link to a unit at the new-unit address selects this mode without a call to
    // SetDeviceMode.
    EXPECT_EQ(link.DeviceMode(), kalvio::link::kNewUnitMode);
    const std::uint16_t address = 26;
    ASSERT_EQ(link.WriteRegisters(sensor::kAddress, 1, &address), 1);
    EXPECT_NE(sim->Status().find("sensor 26"), std::string::npos) << sim->Status();
}

// The serial-line options of a directly connected new unit: address and speed in one
// stored write, whose store and end still reach the unit at 25.
TEST_F(SerialLink, NewUnitMovesAtTheEndOfAStoredWrite) {
    link.Close();
    Start(Simulator::Sensor(sensor::kNewUnitAddress), sensor::kNewUnitAddress);
    const std::uint16_t settings[] = {26, 1};
    // If the unit took address 26 as soon as the data arrived, the commands that follow would find
    // nobody at the old address. The result 1 and the empty message list show that they were
    // answered.
    EXPECT_EQ(link.WriteAndStore(sensor::kAddress, 2, settings), 1);
    EXPECT_TRUE(messages.All().empty());
    EXPECT_NE(sim->Status().find("sensor 26"), std::string::npos) << sim->Status();
    EXPECT_NE(sim->Status().find("last command: write ended"), std::string::npos) << sim->Status();
}

// A unit that answers with an exception has not done the request: nothing written,
// nothing stored, no state file saved.
TEST_F(SerialLink, ExceptionFaultLeavesTheUnitAsItWas) {
    link.Close();
    Simulator::Options options;
    options.stateFile = std::string(std::getenv("KALVIO_CONFIG_HOME")) + "/refusing.state";
    // A file left by an earlier run would defeat the check at the end that none was saved.
    std::filesystem::remove(options.stateFile);
    Start(std::make_unique<Simulator>(options), 1);
    ASSERT_EQ(sim->Control("fault exception 4"), "ok exception 4");
    const std::uint16_t thresholds[] = {12, 34};
    EXPECT_EQ(link.WriteRegisters(sensor::kThreshold1, 2, thresholds), 0);
    const std::uint16_t store = kalvio::link::CConnect::kCommandStore;
    EXPECT_EQ(link.WriteRegisters(sensor::kCommand, 1, &store), 0);
    // 20 and 40 are the unit's values from before the refused write of 12 and 34. The store
    // command was refused as well, so the status names no command.
    EXPECT_EQ(sim->Register(simulated::kThreshold1), 20);
    EXPECT_EQ(sim->Register(simulated::kThreshold2), 40);
    EXPECT_NE(sim->Status().find("last command: none"), std::string::npos) << sim->Status();
    EXPECT_FALSE(std::filesystem::exists(options.stateFile));
}

struct FaultCase : NamedCase {
    const char* fault;
    bool write;
    // Requests the simulator receives for one call of the link, repeats included.
    int requests;
    int result;
    const char* message;  // null: none
};

class SerialFaults : public SerialLink, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SerialFaults, AsTheLinkMeetsThem) {
    const auto& c = GetParam();
    // Control answers with text that starts with ok when it accepts a fault; rfind from position 0
    // tests for that prefix. Without this check a misspelt fault would test a sound line.
    ASSERT_EQ(sim->Control(std::string("fault ") + c.fault).rfind("ok", 0), 0u);
    FrameBuffer reply{};
    const std::uint16_t value = 7;
    const int result = c.write ? link.WriteRegisters(sensor::kThreshold1, 1, &value)
                               : link.ReadRegisters(0, sensor::kPollCount, reply);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(static_cast<int>(RequestsSeen(*sim).size()), c.requests);
    std::vector<std::string> expected;
    if (c.message) expected.push_back(c.message);
    EXPECT_EQ(messages.TextsOfThisThread(), expected);
}

// Silence ends the call after one request with kNotConnected. A reply that arrives but is not
// valid is asked for again, up to four requests for a read and five for a write, before kNoLink.
// Short gaps inside a reply are bridged, while long ones make it count as damaged. A wrong unit
// address passes because the reply check does not compare it.
INSTANTIATE_TEST_SUITE_P(
    Modes, SerialFaults,
    ::testing::Values(FaultCase{{"NoAnswer"}, "silent", false, 1, 0, link_text::kNotConnected},
                      FaultCase{{"BadCrcRead"}, "badcrc", false, 4, 0, link_text::kNoLink},
                      FaultCase{{"BadCrcWrite"}, "badcrc", true, 5, 0, link_text::kNoLink},
                      FaultCase{{"ExceptionReply"}, "exception 4", false, 4, 0, link_text::kNoLink},
                      FaultCase{{"Slow"}, "slow 150", false, 1, 1, nullptr},
                      FaultCase{{"SplitWithShortGaps"}, "split 3 15", false, 1, 1, nullptr},
                      FaultCase{{"SplitWithLongGaps"}, "split 2 200", false, 4, 0, link_text::kNoLink},
                      FaultCase{{"WrongAddressPasses"}, "wrongaddr 9", false, 1, 1, nullptr},
                      FaultCase{{"Garbage"}, "garbage 9", false, 4, 0, link_text::kNoLink},
                      FaultCase{{"DropIsSilenceOnALine"}, "drop", true, 1, 0, link_text::kNotConnected}),
    kCaseName);

TEST_F(SerialLink, EveryNthReplyCostsOneRetry) {
    ASSERT_EQ(sim->Control("fault badcrc every 2"), "ok badcrc every 2");
    FrameBuffer reply{};
    ASSERT_EQ(link.ReadRegisters(0, 1, reply), 1);  // reply 1 is sound
    ASSERT_EQ(link.ReadRegisters(0, 1, reply), 1);  // reply 2 is damaged, reply 3 sound
    // One request for the first call and two for the second; a retry that succeeds shows no
    // message.
    EXPECT_EQ(RequestsSeen(*sim).size(), 3u);
    EXPECT_TRUE(messages.All().empty());
}

class SerialIndicator : public SerialLink {
protected:
    void SetUp() override { Start(Simulator::Indicator({5, 7, 9}), 1); }
};

// The register browser reads 127 registers of an indicator unit at once: a reply of
// 259 bytes on the line.
TEST_F(SerialIndicator, Reads127RegistersAtOnce) {
    FrameBuffer reply{};
    ASSERT_EQ(link.ReadRegisters(0, 127, reply), 1);
    // Entry 2 is the third of the units 5, 7 and 9 given to the simulator.
    EXPECT_EQ(ReplyWord(reply, 120), 9);  // entry 2, unit 9
    EXPECT_EQ(ReplyWord(reply, 126), 29);
    EXPECT_TRUE(messages.All().empty());
    EXPECT_EQ(sim->Log().Entries().back().bytes.size(), 259u);
}

TEST_F(SerialIndicator, RoutedUnitThroughWindow800) {
    // Both registers take the unit's number before the window at 800 is used, and register 32
    // reading 7 confirms the choice. The window has the layout of a directly connected sensor, so
    // the same decoder serves for it.
    const std::uint16_t id = 7, route = 7;
    ASSERT_EQ(link.WriteRegisters(22, 1, &id), 1);
    ASSERT_EQ(link.WriteRegisters(21, 1, &route), 1);
    FrameBuffer reply{};
    ASSERT_EQ(link.ReadRegisters(32, 1, reply), 1);
    EXPECT_EQ(ReplyWord(reply, 0), 7);
    ASSERT_EQ(sim->Control("unit 7 concentration 12.34"), "ok");
    ASSERT_EQ(link.ReadRegisters(800, sensor::kPollCount, reply), 1);
    EXPECT_FLOAT_EQ(kalvio::model::DecodePollSnapshot(reply).concentration, 12.34f);

    // Unplugged from the lower line: the indicator answers with an exception, which
    // the serial link treats as a bad reply.
    ASSERT_EQ(sim->Control("unit 7 unplug"), "ok");
    EXPECT_EQ(link.ReadRegisters(800, sensor::kPollCount, reply), 0);
    EXPECT_EQ(messages.TextsOfThisThread(), std::vector<std::string>{link_text::kNoLink});
    // Four entries of seven registers each: entry 1 starts at word 7 and its link state is word
    // 13, and the entry after the three known units starts at word 21. That this read succeeds
    // also shows that the link survives the failed one.
    ASSERT_EQ(link.ReadRegisters(500, 28, reply), 1);
    EXPECT_EQ(ReplyWord(reply, 7 + 6), 1);    // entry 1 (ID 7): link lost
    EXPECT_EQ(ReplyWord(reply, 21 + 0), 25);  // the new unit's found address
}

}  // namespace
}  // namespace kalvio::test
