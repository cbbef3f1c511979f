// The links of this build against a kalvio-sim program that the harness started: on
// Windows through a COM port that Wine links to the simulator's pseudo-terminal, and
// over loopback TCP. `./kalvio test-windows` runs them under Wine and then natively on
// Linux against a fresh unit, and compares what the unit received and sent in both runs.
// Without a simulator named in the environment they are skipped.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "LinkSettings.h"
#include "RecordingMessageSink.h"
#include "SettingsFixture.h"
#include "link/ComPort.h"
#include "link/TcpLink.h"
#include "model/PollSnapshot.h"
#include "model/SensorMap.h"

namespace kalvio::test {

using namespace link;
namespace {

namespace sensor = kalvio::model::sensor;

// The simulator is started with this concentration.
constexpr float kConcentration = 19.51f;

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
