#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "LinkFixture.h"
#include "link/ComPort.h"
#include "link/Connect1.h"
#include "link/LinkMessages.h"
#include "link/PendingMessages.h"

namespace kalvio::test {

using namespace link;
namespace {

namespace fs = std::filesystem;

std::string FileText() {
    std::ifstream in(platform::RegistryKey(kSettingsKeyName).File());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::optional<std::string> Value(const char* name) {
    return platform::RegistryKey(kSettingsKeyName).Read(name, 1000);
}

// Each test starts with no settings at all: a first run.
class Settings : public ::testing::Test {
protected:
    void SetUp() override { fs::remove_all(platform::RegistryKey::SettingsRoot() / "Morvel"); }
    RecordingMessageSink messages;
};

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
    WriteSettings({{"AddressIP", longAddress}, {"PortEthernet", "3456"}, {"PortName", std::string(79, 'p')}});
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
    EXPECT_EQ(dialog.PortName, "");  // the dialog reads 20 bytes
}

TEST_F(Settings, SaveSettingNeverCreatesAMissingKey) {
    CConnect::SaveSetting("19200", "BaudRate");
    EXPECT_FALSE(fs::exists(platform::RegistryKey(kSettingsKeyName).File()));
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

TEST_F(Settings, TypedLineBreaksCannotForgeOtherValues) {
    ConnectionSettings s{"COM1\nTypeConnect=2", "9600", "1", "300", "1", "127.0.0.1", "3456"};
    PendingMessages pending;
    SaveConnectionSettings(s, pending);
    EXPECT_EQ(Value("TypeConnect"), "1");
    EXPECT_EQ(Value("PortName"), "COM1\nTypeConnect=2");
    EXPECT_EQ(FileText().find("\nTypeConnect=2"), std::string::npos);
}

TEST_F(Settings, CorruptFilesNeverCrashAndReadAsMissingValues) {
    CConnect::ReadConnectionType();
    const auto file = platform::RegistryKey(kSettingsKeyName).File();
    for (const std::string& junk : {std::string("\xff\xfe\x00garbage=\n=\n\n===", 17), std::string(),
                                    std::string(100000, 'x'), std::string("TypeConnect\nTypeConnect=")}) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << junk;
        EXPECT_EQ(CConnect::ReadConnectionType(), 0);
        PendingMessages pending;
        SerialLinkSettings serial{"keep", 1, 1};
        LoadSerialSettings(serial, pending);
        EXPECT_EQ(serial.portName, "");
    }
}

TEST_F(Settings, UncreatableFolderShowsTheRegistryMessageAndChangesNothing) {
    const fs::path blocker = platform::RegistryKey::SettingsRoot() / "Morvel";
    std::ofstream(blocker) << "a file where the folder should be";
    EXPECT_EQ(CConnect::ReadConnectionType(), 0);
    EXPECT_EQ(messages.TextsOfThisThread(), std::vector<std::string>{link_text::kNoRegistry});
    CComPort link;
    EXPECT_EQ(link.Open(), 0);  // empty port name: its own message follows
    EXPECT_EQ(messages.TextsOfThisThread(),
              (std::vector<std::string>{link_text::kNoRegistry, link_text::kNoRegistry, link_text::kPortBusy}));
    fs::remove(blocker);
}

TEST_F(Settings, WritesAreAtomicAndConcurrentWritersLoseNothing) {
    CConnect::ReadConnectionType();
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < 25; ++i) CConnect::SaveSetting(std::to_string(i).c_str(), ("Extra" + std::to_string(t)).c_str());
        });
    for (auto& w : writers) w.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(Value(("Extra" + std::to_string(t)).c_str()), "24");
    EXPECT_EQ(Value("AddressIP"), "192.168.1.100");
    for (const auto& entry : fs::directory_iterator(platform::RegistryKey(kSettingsKeyName).File().parent_path()))
        EXPECT_EQ(entry.path().extension(), ".conf") << "left behind: " << entry.path();
}

}  // namespace
}  // namespace kalvio::test
