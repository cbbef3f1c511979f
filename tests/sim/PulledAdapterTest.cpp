// The simulator's USB adapter pulled and put back: its pseudo-terminal and symlink go,
// and a new one comes under the same symlink.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/SerialPort.h"
#include "platform/SerialPortList.h"
#include "sim/Simulator.h"

namespace kalvio::test {
namespace {

namespace fs = std::filesystem;

TEST(PulledAdapter, PtyAndSymlinkGoAndComeBackUnderTheSameName) {
    auto unit = sim::Simulator::Sensor(1);
    const std::string link = (platform::DeviceRoot() / "ttyUSB0").string();
    std::string error;
    ASSERT_FALSE(unit->StartPty(link, 0, &error).empty()) << error;
    platform::SerialPort port;
    ASSERT_TRUE(port.Open(link));
    ASSERT_TRUE(port.Configure(9600));

    unit->PullAdapter();
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    // The port the tool holds fails, as a pulled adapter's does.
    std::uint8_t byte = 0;
    EXPECT_LT(port.Read(&byte, 1), 0);
    port.Close();

    ASSERT_TRUE(unit->PutBackAdapter(&error)) << error;
    EXPECT_EQ(fs::read_symlink(link).string(), unit->PtyPath());
    EXPECT_TRUE(port.Open(link));
    // Put back twice: there is nothing to put back the second time.
    EXPECT_FALSE(unit->PutBackAdapter(&error));
    EXPECT_EQ(error, "the adapter is not pulled");
    unit->Stop();
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

}  // namespace
}  // namespace kalvio::test
