// Our links against a Modbus stack we did not write: libmodbus as the unit.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <modbus.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "LibmodbusUnit.h"
#include "PtyBridge.h"
#include "RecordingMessageSink.h"
#include "RecordingSleeper.h"
#include "link/ComPort.h"
#include "link/ConnectionSettings.h"
#include "link/TcpLink.h"
#include "platform/RegistryKey.h"

namespace kalvio::test {

using namespace link;
namespace {

// The links are opened without arguments and find their port or address through this key, so it
// must be written before Open.
void Settings(const std::vector<std::pair<std::string, std::string>>& values) {
    platform::RegistryKey key(kSettingsKeyName);
    ASSERT_TRUE(key.CreateParent());
    ASSERT_TRUE(key.Write(values));
}

// Each side checks the other: values put into the unit's table must arrive through the link, and
// values written by the link must appear in the table.
TEST(LibmodbusInterop, SerialLinkReadsAndWritesAnRtuSlave) {
    // Declared before the unit, so it is destroyed after it and the line outlives the thread that
    // serves on it.
    PtyBridge cable;
    modbus_t* ctx = modbus_new_rtu(cable.EndA().c_str(), 9600, 'N', 8, 1);
    ASSERT_NE(ctx, nullptr);
    ASSERT_EQ(modbus_connect(ctx), 0);
    LibmodbusUnit unit(ctx);
    // Register i holds 1000 + i, so a reply shifted by one word would show: word 31 must be 1031.
    for (int i = 0; i < 32; ++i) unit.Register(i) = static_cast<std::uint16_t>(1000 + i);
    // A mark unlike the values around it, to be found again in register 32.
    unit.Register(25) = 0xBEEF;
    unit.Serve();

    // The link takes the other end of the cable at the same 9600 baud; the bridge garbles the
    // bytes if the speeds differ.
    Settings({{"PortName", cable.EndB()}, {"BaudRate", "9600"}, {"NumberDevice", "1"}});
    RecordingMessageSink messages;
    CComPort link;
    link.SetDeviceMode(kalvio::link::kDirectMode);
    ASSERT_EQ(link.Open(), 1);
    FrameBuffer reply{};
    ASSERT_EQ(link.ReadRegisters(0, 32, reply), 1);
    EXPECT_EQ(ReplyWord(reply, 0), 1000);
    EXPECT_EQ(ReplyWord(reply, 31), 1031);
    const std::uint16_t thresholds[] = {20, 40};
    ASSERT_EQ(link.WriteRegisters(0, 2, thresholds), 1);
    EXPECT_EQ(unit.Register(0), 20);
    EXPECT_EQ(unit.Register(1), 40);
    EXPECT_EQ(unit.Register(32), 0xBEEF);  // the preparation step copied 25 into 32
    // 123 registers are the most Modbus allows in one write request, and the 125 read below the
    // most in one read. The block covers 100 to 222, so word 122 of the reply is its last
    // register.
    std::vector<std::uint16_t> block(123, 7);
    ASSERT_EQ(link.WriteRegisters(100, 123, block.data()), 1);
    EXPECT_EQ(unit.Register(222), 7);
    ASSERT_EQ(link.ReadRegisters(100, 125, reply), 1);
    EXPECT_EQ(ReplyWord(reply, 122), 7);
    EXPECT_TRUE(messages.All().empty());
    link.Close();
}

TEST(LibmodbusInterop, TcpLinkReadsAndWritesATcpServer) {
    // Port 0 lets the system choose a free port; getsockname then tells which one, for the
    // settings.
    modbus_t* ctx = modbus_new_tcp("127.0.0.1", 0);
    ASSERT_NE(ctx, nullptr);
    const int listener = modbus_tcp_listen(ctx, 1);
    ASSERT_GE(listener, 0);
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    LibmodbusUnit unit(ctx);
    unit.Register(4) = 3;
    unit.Register(1230) = 1951;
    // The serving thread accepts one connection and closes the listener itself, so the test must
    // not close it.
    unit.Serve(listener);

    Settings(
        {{"AddressIP", "127.0.0.1"}, {"PortEthernet", std::to_string(ntohs(addr.sin_port))}, {"NumberDevice", "1"}});
    RecordingSleeper sleeper;
    RecordingMessageSink messages;
    CTcpLink link;
    ASSERT_EQ(link.Open(), 1);
    std::uint16_t words[10] = {};
    ASSERT_EQ(link.ReadTenRegisters(0, words), 1);
    EXPECT_EQ(words[4], 3);
    FrameBuffer reply{};
    // Word 30 of a read from 1200 is register 1230, set above.
    ASSERT_EQ(link.ReadRegisters(1200, 32, reply), 1);
    EXPECT_EQ(ReplyWord(reply, 30), 1951);
    // Ten words from 22 on fill 22 to 31, so 3456 lands in the last.
    const std::uint16_t params[] = {1, 3, 3, 30, 21, 192, 168, 1, 100, 3456};
    ASSERT_EQ(link.WriteRegisters(22, 10, params), 1);
    EXPECT_EQ(unit.Register(31), 3456);
    EXPECT_EQ(link.WriteRegister21(2), 1);
    EXPECT_EQ(unit.Register(21), 2);
    // libmodbus answers a read past its table with an exception: no data, no success.
    EXPECT_EQ(link.ReadRegisters(1390, 20, reply), 0);
    // Holds after the failed read too: the link reports an exception by its return value, without
    // a message to the user.
    EXPECT_TRUE(messages.All().empty());
    link.Close();
}

}  // namespace
}  // namespace kalvio::test
