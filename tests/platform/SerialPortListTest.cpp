/*
 * Checks how serial ports are listed, named, watched and opened, against a made-up device folder
 * instead of the machine's own. The fixture owns that folder; tests add nodes and links to it,
 * then hand its root to the lister or the watch. The watch test is one long sequence in which each
 * step builds on the nodes, links and used-up events of the steps before, so its lines cannot be
 * reordered.
 */
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>

#include "FakeDeviceFolder.h"
#include "NamedCase.h"
#include "WithoutFileOverride.h"
#include "platform/DeviceWatch.h"
#include "platform/SerialPort.h"
#include "platform/SerialPortList.h"

namespace kalvio::test {
namespace {

using namespace std::chrono_literals;
using platform::ListSerialPorts;
using platform::SerialPortEntry;

constexpr const char* kFtdi = "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";

class PortList : public ::testing::Test {
protected:
    FakeDeviceFolder devices;
    std::string At(const std::string& name) const { return (devices.Root() / name).string(); }
};

TEST_F(PortList, StableNamesFirstThenEachKindOfLineInNumericOrder) {
    // As text ttyS10 sorts before ttyS2, so only a comparison by number gives the order expected
    // below. ttyUSBx has a known prefix but no number, and is left out.
    for (const char* name : {"ttyS10", "ttyS2", "ttyACM0", "ttyUSB1", "ttyUSB0", "tty", "tty1", "ttyUSBx", "null"})
        devices.AddNode(name);
    std::filesystem::create_directory(devices.Root() / "ttyS3");  // not a line
    const auto link = devices.AddStableName(kFtdi, "ttyUSB1");
    // ttyUSB1 appears twice: first through its link, with the node's name in brackets, then under
    // its own path.
    const std::vector<SerialPortEntry> expected = {
        {link.string(), "FTDI FT232R USB UART A50285BI (ttyUSB1)", At("ttyUSB1")},
        {At("ttyUSB0"), At("ttyUSB0"), At("ttyUSB0")},
        {At("ttyUSB1"), At("ttyUSB1"), At("ttyUSB1")},
        {At("ttyACM0"), At("ttyACM0"), At("ttyACM0")},
        {At("ttyS2"), At("ttyS2"), At("ttyS2")},
        {At("ttyS10"), At("ttyS10"), At("ttyS10")},
    };
    EXPECT_EQ(ListSerialPorts(devices.Root()), expected);
}

TEST_F(PortList, LinkOfAPulledAdapterIsLeftOut) {
    // Only the link is made, with no node behind it.
    devices.AddStableName(kFtdi, "ttyUSB0");
    EXPECT_TRUE(ListSerialPorts(devices.Root()).empty());
}

TEST_F(PortList, MissingRootListsNothing) { EXPECT_TRUE(ListSerialPorts(devices.Root() / "absent").empty()); }

struct StableNameCase : NamedCase {
    const char* link;
    const char* readable;
};

class StableNames : public ::testing::TestWithParam<StableNameCase> {};

// The leading usb- or pci- goes, as does an ending that starts with -if, and underscores become
// blanks. Moxa_CP-168U-port3 keeps its -port3 because no -if part stands before it.
TEST_P(StableNames, ShowMakerModelAndSerial) {
    EXPECT_EQ(platform::ReadableStableName(GetParam().link), GetParam().readable);
}

INSTANTIATE_TEST_SUITE_P(
    Names, StableNames,
    ::testing::Values(StableNameCase{{"Ftdi"}, kFtdi, "FTDI FT232R USB UART A50285BI"},
                      StableNameCase{{"Ch340"}, "usb-1a86_USB_Serial-if00-port0", "1a86 USB Serial"},
                      StableNameCase{{"CdcAcm"}, "usb-Arduino_Uno_75735353-if00", "Arduino Uno 75735353"},
                      StableNameCase{{"NoInterface"}, "usb-Prolific_PL2303", "Prolific PL2303"},
                      StableNameCase{{"PciCard"}, "pci-Moxa_CP-168U-port3", "Moxa CP-168U-port3"}),
    kCaseName);

// Adapters come and go while someone waits for them.
TEST_F(PortList, WatchSeesAdaptersPluggedAndPulledAndNothingElse) {
    platform::DeviceWatch watch(devices.Root());
    ASSERT_TRUE(watch.Valid());
    devices.AddNode("ttyUSB0");
    devices.AddStableName(kFtdi, "ttyUSB0");
    EXPECT_TRUE(watch.WaitForChange(10s));
    devices.AddNode("sda1");
    // Must run the full 300 ms: sda1 is no serial line, and the wait above has to have used up the
    // events of ttyUSB0 and its link.
    EXPECT_FALSE(watch.WaitForChange(300ms));
    // The serial folders are watched now that they exist: a second adapter's link alone.
    devices.AddStableName("usb-Prolific_PL2303-if00-port0", "ttyUSB0");
    EXPECT_TRUE(watch.WaitForChange(10s));
    devices.Unplug("ttyUSB0");
    EXPECT_TRUE(watch.WaitForChange(10s));
    EXPECT_TRUE(ListSerialPorts(devices.Root()).empty());
}

TEST_F(PortList, WakeEndsAWait) {
    platform::DeviceWatch watch(devices.Root());
    // Wake comes before the wait and must be remembered, or the next line would block for an hour.
    // The result is false because nothing changed.
    watch.Wake();
    EXPECT_FALSE(watch.WaitForChange(1h));
}

// Falls back to the group's number as text when the system has no name for it.
std::string GroupOf(const std::filesystem::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    const group* g = ::getgrgid(st.st_gid);
    return g ? g->gr_name : std::to_string(st.st_gid);
}

TEST_F(PortList, OpenTellsAMissingPortFromARefusedOne) {
    platform::SerialPort port;
    platform::SerialOpenError error;
    EXPECT_FALSE(port.Open(At("ttyUSB9"), &error));
    EXPECT_EQ(error.failure, platform::OpenFailure::Missing);
    EXPECT_EQ(error.path, At("ttyUSB9"));

    const auto node = devices.AddNode("ttyUSB0", std::filesystem::perms::none);
    {
        // Root passes over permission bits, so the override is given up for this one open;
        // otherwise a mode of none would refuse nothing.
        WithoutFileOverride asUser;
        EXPECT_FALSE(port.Open(node.string(), &error));
    }
    EXPECT_EQ(error.failure, platform::OpenFailure::Denied);
    EXPECT_EQ(error.group, GroupOf(node));
}

}  // namespace
}  // namespace kalvio::test
