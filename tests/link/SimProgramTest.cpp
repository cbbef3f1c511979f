// The links of this build against a kalvio-sim program that the harness started: on
// Windows through a COM port that Wine links to the simulator's pseudo-terminal, and
// over loopback TCP. `./kalvio test-windows` runs them under Wine and then natively on
// Linux against a fresh unit, and compares what the unit received and sent in both runs.
// Without a simulator named in the environment they are skipped.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "LinkSettings.h"
#include "RecordingMessageSink.h"
#include "SettingsFixture.h"
#include "link/ComPort.h"
#include "link/LinkMessages.h"
#include "link/TcpLink.h"
#include "model/PollSnapshot.h"
#include "model/SensorMap.h"

namespace kalvio::test {

using namespace link;
namespace {

namespace sensor = kalvio::model::sensor;

using namespace std::chrono_literals;

// The simulator is started with this concentration.
constexpr float kConcentration = 19.51f;
// An address nobody on the simulator's line answers.
constexpr int kSilentAddress = 77;
// A read from a silent address ends after the link's 100 ms wait and the port's read
// time-outs for the 1023 bytes it asks: 2 ms a byte and 10 ms, 2156 ms in all. The slack
// is the system's scheduling; a wrong time-out costs seconds more.
constexpr auto kSilentReadEnds = 2156ms;
constexpr auto kSilentReadSlack = 1000ms;

// A poll, a threshold write, and the poll that shows it: what a console does first.
void PollWriteAndPollAgain(CConnect& link) {
    FrameBuffer reply{};
    ASSERT_EQ(link.ReadRegisters(0, sensor::kPollCount, reply), 1);
    EXPECT_FLOAT_EQ(kalvio::model::DecodePollSnapshot(reply).concentration, kConcentration);
    const std::uint16_t thresholds[] = {25, 30};
    ASSERT_EQ(link.WriteRegisters(sensor::kThreshold1, 2, thresholds), 1);
    ASSERT_EQ(link.ReadRegisters(0, sensor::kPollCount, reply), 1);
    const auto snapshot = kalvio::model::DecodePollSnapshot(reply);
    EXPECT_EQ(snapshot.threshold1, 25);
    EXPECT_EQ(snapshot.threshold2, 30);
}

// The simulator's serial port or TCP port, as the harness named it.
std::string SimulatorAt(const char* variable) {
    const char* value = std::getenv(variable);
    return value ? value : "";
}

// Settings of each test's own, which the links read at their opening.
class SimulatorProgram : public Settings {};

TEST_F(SimulatorProgram, SerialLink) {
    const std::string port = SimulatorAt("KALVIO_SIM_SERIAL");
    if (port.empty()) GTEST_SKIP() << "no kalvio-sim serial port named (KALVIO_SIM_SERIAL)";
    UseSerialLink(port);
    CComPort link;
    ASSERT_EQ(link.Open(), 1) << port;
    PollWriteAndPollAgain(link);
    link.Close();
    EXPECT_TRUE(messages.All().empty());
}

// A unit that went silent holds the line for its time-outs and no longer: one request,
// then "Устройство не подключено".
TEST_F(SimulatorProgram, SerialReadFromASilentAddressEndsWithinItsBound) {
    const std::string port = SimulatorAt("KALVIO_SIM_SERIAL");
    if (port.empty()) GTEST_SKIP() << "no kalvio-sim serial port named (KALVIO_SIM_SERIAL)";
    UseSerialLink(port, kSilentAddress);
    CComPort link;
    ASSERT_EQ(link.Open(), 1) << port;
    FrameBuffer reply{};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(link.ReadRegisters(0, sensor::kPollCount, reply), 0);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    link.Close();
    EXPECT_EQ(messages.TextsOfThisThread(), std::vector<std::string>{link_text::kNotConnected});
    // Not before the bound either: a unit that answers late within it is still heard.
    EXPECT_GE(took, kSilentReadEnds - 100ms) << took.count() << " ms";
    EXPECT_LT(took, kSilentReadEnds + kSilentReadSlack) << took.count() << " ms";
}

TEST_F(SimulatorProgram, TcpLink) {
    const std::string port = SimulatorAt("KALVIO_SIM_TCP");
    if (port.empty()) GTEST_SKIP() << "no kalvio-sim TCP port named (KALVIO_SIM_TCP)";
    UseTcpLink(std::stoi(port));
    CTcpLink link;
    ASSERT_EQ(link.Open(), 1) << port;
    PollWriteAndPollAgain(link);
    link.Close();
    EXPECT_TRUE(messages.All().empty());
}

}  // namespace
}  // namespace kalvio::test
