// The connection settings as the links and the connection dialog read and write them,
// the same against the settings file on Linux and the registry on Windows.
#include <gtest/gtest.h>

#include <string>

#include "LinkSettings.h"
#include "SettingsFixture.h"
#include "NamedCase.h"
#include "link/Connect1.h"
#include "link/LineOptions.h"
#include "link/PendingMessages.h"

namespace kalvio::test {

using namespace link;
namespace {

TEST_F(Settings, FirstRunCreatesTheKeyWithDefaultsAndReportsCom) {
    EXPECT_EQ(CConnect::ReadConnectionType(), 1);
    EXPECT_EQ(Value("PortName"), "COM1");
    EXPECT_EQ(Value("BaudRate"), "9600");
    EXPECT_EQ(Value("NumberDevice"), "1");
    EXPECT_EQ(Value("ScanRate"), "300");
    EXPECT_EQ(Value("TypeConnect"), "1");
    EXPECT_EQ(Value("AddressIP"), "192.168.1.100");
    EXPECT_EQ(Value("PortEthernet"), "3456");
    EXPECT_TRUE(messages.TextsOfThisThread().empty());
}

TEST_F(Settings, TcpLinkCreatingTheKeyStoresTcpAsTheType) {
    PendingMessages pending;
    TcpLinkSettings tcp;
    LoadTcpSettings(tcp, pending);
    EXPECT_EQ(tcp.address, "192.168.1.100");
    EXPECT_EQ(tcp.port, 3456);
    EXPECT_EQ(tcp.unitNumber, 1);
    EXPECT_EQ(CConnect::ReadConnectionType(), 2);
}

TEST_F(Settings, ExistingKeyWithoutTypeReadsAsZero) {
    WriteSettings({{"PortName", "COM3"}});
    EXPECT_EQ(CConnect::ReadConnectionType(), 0);
}

TEST_F(Settings, NumbersFollowTheLeadingIntegerRule) {
    WriteSettings({{"PortName", "COM2"}, {"BaudRate", "fast"}, {"NumberDevice", "25abc"}});
    PendingMessages pending;
    SerialLinkSettings serial;
    LoadSerialSettings(serial, pending);
    EXPECT_EQ(serial.portName, "COM2");
    EXPECT_EQ(serial.baudRate, 0);
    EXPECT_EQ(serial.unitNumber, 25);
}

TEST_F(Settings, ValuesTooLongForTheReadersBufferReadAsEmpty) {
    const std::string longAddress(40, '1');  // a TCP link reads into 40 bytes, terminator included
    WriteSettings({{"AddressIP", longAddress},
                   {"PortEthernet", "3456"},
                   {"PortName", std::string(79, 'p')},
                   {"ScanRate", std::string(20, '1')}});
    PendingMessages pending;
    TcpLinkSettings tcp;
    LoadTcpSettings(tcp, pending);
    EXPECT_EQ(tcp.address, "");
    SerialLinkSettings serial;
    LoadSerialSettings(serial, pending);
    EXPECT_EQ(serial.portName, std::string(79, 'p'));
    ConnectionSettings dialog;
    LoadConnectionSettings(dialog, pending);
    EXPECT_EQ(dialog.PortEthernet, "3456");
    EXPECT_EQ(dialog.ScanRate, "");                    // the dialog reads 20 bytes
    EXPECT_EQ(dialog.PortName, std::string(79, 'p'));  // but every port name the link can open
}

TEST_F(Settings, SaveSettingNeverCreatesAMissingKey) {
    CConnect::SaveSetting("19200", "BaudRate");
    EXPECT_FALSE(platform::RegistryKey(kSettingsKeyName).Exists());
    EXPECT_TRUE(messages.TextsOfThisThread().empty());
    CConnect::ReadConnectionType();
    CConnect::SaveSetting("19200", "BaudRate");
    EXPECT_EQ(Value("BaudRate"), "19200");
}

TEST_F(Settings, SaveConnectionSettingsWritesAllSevenWhateverTheType) {
    ConnectionSettings s{"COM4", "4800", "7", "500", "2", "127.0.0.1", "1502"};
    PendingMessages pending;
    SaveConnectionSettings(s, pending);
    ConnectionSettings back;
    LoadConnectionSettings(back, pending);
    EXPECT_EQ(back.PortName, "COM4");
    EXPECT_EQ(back.BaudRate, "4800");
    EXPECT_EQ(back.NumberDevice, "7");
    EXPECT_EQ(back.ScanRate, "500");
    EXPECT_EQ(back.TypeConnect, "2");
    EXPECT_EQ(back.AddressIP, "127.0.0.1");
    EXPECT_EQ(back.PortEthernet, "1502");
}

// The reply time-out as stored: a number out of range means its bound, anything without
// digits the link's own bound, never a wait of nothing.
struct TimeoutCase : NamedCase {
    const char* stored;
    int used;
};

class StoredReplyTimeout : public Settings, public ::testing::WithParamInterface<TimeoutCase> {};

TEST_P(StoredReplyTimeout, IsReadIntoItsRange) {
    CConnect::ReadConnectionType();  // the key, with its defaults
    WriteSettings({{line_option_names::kReplyTimeout, GetParam().stored}});
    EXPECT_EQ(LoadLineOptions().replyTimeoutMs, GetParam().used);
}

INSTANTIATE_TEST_SUITE_P(Table, StoredReplyTimeout,
                         ::testing::Values(TimeoutCase{{"InRange"}, "3000", 3000},
                                           TimeoutCase{{"BelowItsRange"}, "20", LineOptions::kLeastReplyTimeoutMs},
                                           TimeoutCase{{"AboveItsRange"}, "99999", LineOptions::kMostReplyTimeoutMs},
                                           TimeoutCase{{"NoDigits"}, "abc", LineOptions::kDefaultReplyTimeoutMs},
                                           TimeoutCase{{"Empty"}, "", LineOptions::kDefaultReplyTimeoutMs}),
                         kCaseName);

// A settings file that never had the options reads as all of them off.
TEST_F(Settings, LineOptionsAreOffWhereNoneAreStored) {
    CConnect::ReadConnectionType();
    EXPECT_EQ(LoadLineOptions(), LineOptions{});
}

}  // namespace
}  // namespace kalvio::test
