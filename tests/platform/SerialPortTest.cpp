/*
 * Drives SerialPort over a pseudo-terminal pair instead of real hardware: the port opens the slave
 * side, while the test plays the unit by writing and reading on the master side. The SerialLine
 * fixture opens the port, sets 9600 baud and applies the default time-outs, and its tests then
 * check reads, time-outs, purging, writes and failures. The mapping of port names is checked
 * apart, with no device opened.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <unistd.h>

#include "NamedCase.h"
#include "PtyPair.h"
#include "platform/SerialPort.h"

namespace kalvio::test {
namespace {

using namespace std::chrono_literals;
using platform::OpenFailure;
using platform::SerialOpenError;
using platform::SerialPort;

struct NameCase : NamedCase {
    const char* port;
    const char* device;
};

class SerialNames : public ::testing::TestWithParam<NameCase> {};

// COM names count from 1 and ttyS devices from 0, so COM12 becomes /dev/ttyS11. Another bare name
// gets /dev/ in front, and a full path stays as it is.
TEST_P(SerialNames, MapToLinuxDevices) { EXPECT_EQ(SerialPort::DevicePath(GetParam().port), GetParam().device); }

INSTANTIATE_TEST_SUITE_P(Names, SerialNames,
                         ::testing::Values(NameCase{{"Com1"}, "COM1", "/dev/ttyS0"},
                                           NameCase{{"Com12"}, "COM12", "/dev/ttyS11"},
                                           NameCase{{"UsbAdapter"}, "ttyUSB0", "/dev/ttyUSB0"},
                                           NameCase{{"Path"}, "/dev/serial/by-id/usb-x", "/dev/serial/by-id/usb-x"}),
                         kCaseName);

class SerialLine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(port.Open(pty.SlavePath()));
        ASSERT_TRUE(port.Configure(9600));
        ASSERT_TRUE(port.SetTimeouts({}));
    }
    // ASSERT_EQ returns from Send alone, so after a short write the calling test still runs on,
    // already marked as failed.
    void Send(std::initializer_list<std::uint8_t> bytes) {
        const std::vector<std::uint8_t> data(bytes);
        ASSERT_EQ(::write(pty.MasterFd(), data.data(), data.size()), static_cast<ssize_t>(data.size()));
    }

    // Declared before the port, so it is destroyed after it and the port closes while the pair
    // still exists.
    PtyPair pty;
    SerialPort port;
    std::uint8_t buffer[64] = {};
};

TEST_F(SerialLine, AcceptsTheSpeedsOfTheUnitsOnly) {
    for (int baud : {1200, 2400, 4800, 9600, 19200}) EXPECT_TRUE(port.Configure(baud)) << baud;
    // 14400 is a common serial speed and still refused: only the set above counts.
    for (int baud : {0, -1, 14400, 1234}) EXPECT_FALSE(port.Configure(baud)) << baud;
}

// The default gap must lie between 20 ms and 300 ms: 3 bytes and the 2 after the short pause give
// one read of 5, while byte 6 is left for the next.
TEST_F(SerialLine, BytesWithShortGapsMakeOneReadAndALongSilenceEndsIt) {
    std::thread unit([&] {
        Send({1, 2, 3});
        std::this_thread::sleep_for(20ms);
        Send({4, 5});
        std::this_thread::sleep_for(300ms);
        Send({6});
    });
    EXPECT_EQ(port.Read(buffer, sizeof buffer), 5);
    EXPECT_EQ(buffer[4], 5);
    // Once the thread has ended, byte 6 is sent, so the second read does not depend on timing.
    unit.join();
    EXPECT_EQ(port.Read(buffer, sizeof buffer), 1);
    EXPECT_EQ(buffer[0], 6);
}

// Silence gives 0 and a lost device -1, which lets a caller tell them apart.
TEST_F(SerialLine, NothingArrivingReadsAsZeroBytes) { EXPECT_EQ(port.Read(buffer, sizeof buffer), 0); }

// A wait that is cut to the whole millisecond below ends before its time: a scan's quick
// look then gives up on a unit that answers within it.
TEST_F(SerialLine, ASilentReadWaitsNoLessThanItsTimeOut) {
    for (const auto wait : {3ms, 5ms, 8ms}) {
        ASSERT_TRUE(port.SetTimeouts({50ms, 0ms, wait}));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(port.Read(buffer, 1), 0);
        // Only the lower bound is checked, since a busy machine may stretch a wait. A 5 ms wait
        // cut to 4 ms would fail here.
        EXPECT_GE(std::chrono::steady_clock::now() - start, wait) << wait.count() << " ms";
    }
}

TEST_F(SerialLine, PurgeDropsWhatWaited) {
    Send({9, 9, 9});
    // Lets the bytes reach the port's input first; any that came after the purge would show up in
    // the read below.
    std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(port.Purge());
    EXPECT_EQ(port.Read(buffer, sizeof buffer), 0);
}

TEST_F(SerialLine, WritesReachTheOtherSideUnchanged) {
    // With terminal output processing left on, 0x0A could go out as 0x0D 0x0A, and 9 bytes would
    // arrive instead of 8.
    const std::uint8_t frame[] = {0x01, 0x03, 0x0A, 0x0D, 0x11, 0x13, 0xFF, 0x00};
    ASSERT_EQ(port.Write(frame, sizeof frame), static_cast<long>(sizeof frame));
    std::uint8_t got[16] = {};
    std::this_thread::sleep_for(20ms);
    ASSERT_EQ(::read(pty.MasterFd(), got, sizeof got), static_cast<ssize_t>(sizeof frame));
    EXPECT_TRUE(std::equal(frame, frame + sizeof frame, got));
}

TEST_F(SerialLine, VanishedDeviceIsAnErrorNotAWait) {
    pty.CloseMaster();
    EXPECT_EQ(port.Read(buffer, sizeof buffer), -1);
}

TEST_F(SerialLine, SecondOpenerIsRefused) {
    SerialPort other;
    SerialOpenError error;
    EXPECT_FALSE(other.Open(pty.SlavePath(), &error));
    EXPECT_EQ(error.failure, OpenFailure::Busy);
    EXPECT_FALSE(error.detail.empty());
    // The same path opens once the first port lets go, so the refusal came from its being held.
    port.Close();
    EXPECT_TRUE(other.Open(pty.SlavePath()));
}

}  // namespace
}  // namespace kalvio::test
