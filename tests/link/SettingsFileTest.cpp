// The settings file of Linux: what a text file and its folder add to the store, damage
// and permissions, and writers that share it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "LinkSettings.h"
#include "SettingsFixture.h"
#include "WithoutFileOverride.h"
#include "link/ComPort.h"
#include "link/Connect1.h"
#include "link/LinkMessages.h"
#include "link/PendingMessages.h"

namespace kalvio::test {

using namespace link;
namespace {

namespace fs = std::filesystem;

// Returns the raw text, past the parsing that Value goes through, so tests can compare what is
// stored byte for byte. A missing file gives an empty string.
std::string FileText() {
    std::ifstream in(platform::RegistryKey(kSettingsKeyName).File());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(Settings, TypedLineBreaksCannotForgeOtherValues) {
    // Written as it stands, this name would put a second TypeConnect line into the file. The break
    // must be stored in another form and still come back unchanged when the name is read.
    ConnectionSettings s{"COM1\nTypeConnect=2", "9600", "1", "300", "1", "127.0.0.1", "3456"};
    PendingMessages pending;
    SaveConnectionSettings(s, pending);
    EXPECT_EQ(Value("TypeConnect"), "1");
    EXPECT_EQ(Value("PortName"), "COM1\nTypeConnect=2");
    EXPECT_EQ(FileText().find("\nTypeConnect=2"), std::string::npos);
}

// Every reader the open paths use, run against the file as it is.
void OpenEveryWay(SerialLinkSettings& serial, TcpLinkSettings& tcp, ConnectionSettings& dialog, int& type) {
    // Local, so it is gone when the function returns and callers can then check which messages
    // were shown.
    PendingMessages pending;
    type = CConnect::ReadConnectionType();
    LoadSerialSettings(serial, pending);
    LoadTcpSettings(tcp, pending);
    LoadConnectionSettings(dialog, pending);
}

TEST_F(Settings, DamagedFilesReadAsEmptyAndOpeningNeverReplacesThem) {
    // A first run stores the defaults and so creates the folder; without it the stream below could
    // not create the file.
    CConnect::ReadConnectionType();
    const auto file = platform::RegistryKey(kSettingsKeyName).File();
    // The explicit length keeps the zero byte from ending the first text early. In the last text
    // the second line is well formed, yet the bare first line makes the whole file count as
    // damaged, so the type reads as 0 and not 2.
    for (const std::string& junk : {std::string("\xff\xfe\x00garbage=\n=\n\n===", 17), std::string(100000, 'x'),
                                    std::string("TypeConnect\nTypeConnect=2")}) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << junk;
        // The start values differ from the expected empty ones, so a loader that left its argument
        // alone would be noticed.
        SerialLinkSettings serial{"keep", 1, 1};
        TcpLinkSettings tcp{"keep", 1, 1};
        ConnectionSettings dialog{"keep", "keep", "keep", "keep", "keep", "keep", "keep"};
        int type = -1;
        OpenEveryWay(serial, tcp, dialog, type);
        EXPECT_EQ(type, 0);
        EXPECT_EQ(serial.portName, "");
        EXPECT_EQ(tcp.address, "");
        EXPECT_EQ(dialog.TypeConnect, "");
        EXPECT_EQ(FileText(), junk);
    }
    EXPECT_TRUE(messages.TextsOfThisThread().empty());
}

TEST_F(Settings, SavingOverADamagedFileKeepsItAside) {
    CConnect::ReadConnectionType();
    const platform::RegistryKey key(kSettingsKeyName);
    // The first line is a sound setting, but the second has no equals sign, which is enough to
    // make the file damaged. Saving must put all of it aside, the sound line included.
    std::ofstream(key.File(), std::ios::binary | std::ios::trunc) << "PortName=COM2\nnot a setting\n";
    ConnectionSettings s{"COM4", "4800", "7", "500", "1", "127.0.0.1", "1502"};
    PendingMessages pending;
    SaveConnectionSettings(s, pending);
    EXPECT_EQ(Value("PortName"), "COM4");
    std::ifstream damaged(key.DamagedFile());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(damaged), {}), "PortName=COM2\nnot a setting\n");
}

// A stored TCP connection in a file the tool may not write.
class ReadOnlySettings : public Settings {
protected:
    void SetUp() override {
        Settings::SetUp();
        WriteSettings({{"PortName", "COM3"},
                       {"BaudRate", "19200"},
                       {"NumberDevice", "4"},
                       {"ScanRate", "300"},
                       {"TypeConnect", "2"},
                       {"AddressIP", "10.1.2.3"},
                       {"PortEthernet", "1502"}});
        stored = FileText();
    }
    // Runs after a skipped test too. Without write permission on the folder the scratch files
    // could not be deleted; the add option leaves the other permission bits as they are.
    void TearDown() override {
        fs::permissions(file.parent_path(), fs::perms::owner_all, fs::perm_options::add);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    }
    // Opening reads what is stored; saving says why it could not and changes nothing.
    void ExpectReadButNeverWritten(const fs::path& refusing) {
        // A privileged user can write in spite of permission bits, which would make the refusal
        // impossible to test. The access check uses the effective identity, and if writing is
        // still allowed the test is skipped rather than failed.
        WithoutFileOverride asAUser;
        if (::faccessat(AT_FDCWD, refusing.c_str(), W_OK, AT_EACCESS) == 0)
            GTEST_SKIP() << "this thread cannot give up its override of file permissions";
        SerialLinkSettings serial;
        TcpLinkSettings tcp;
        ConnectionSettings dialog;
        int type = 0;
        OpenEveryWay(serial, tcp, dialog, type);
        EXPECT_EQ(type, 2);
        EXPECT_EQ(tcp.address, "10.1.2.3");
        EXPECT_EQ(tcp.port, 1502);
        EXPECT_EQ(serial.portName, "COM3");
        EXPECT_EQ(dialog.AddressIP, "10.1.2.3");
        EXPECT_TRUE(messages.TextsOfThisThread().empty());

        {
            // The inner block ends the life of pending before the sink is read, so a message held
            // back until then is counted.
            PendingMessages pending;
            SaveConnectionSettings(ConnectionSettings{"COM1", "9600", "1", "300", "1", "192.168.1.100", "3456"},
                                   pending);
        }
        CConnect::SaveSetting("115200", "BaudRate");
        const auto shown = messages.TextsOfThisThread();
        // One message for the dialog's save and one for the single value. Each must name the path
        // that refused, which is the file in one test and its folder in the other.
        ASSERT_EQ(shown.size(), 2u);
        for (const auto& text : shown) {
            EXPECT_TRUE(text.starts_with("Настройки не сохранены: ")) << text;
            EXPECT_NE(text.find(refusing.string()), std::string::npos) << text;
        }
        EXPECT_EQ(FileText(), stored);
    }
    // Initialised after the base class, whose scratch root therefore already decides where the
    // key's file lies.
    const fs::path file = platform::RegistryKey(kSettingsKeyName).File();
    std::string stored;
};

TEST_F(ReadOnlySettings, FileIsReadAndNeverReplaced) {
    // The folder stays writable, so the system would allow a new file to be renamed over this one.
    // The file's own permission has to be respected all the same.
    fs::permissions(file, fs::perms::owner_read);
    ExpectReadButNeverWritten(file);
}

TEST_F(ReadOnlySettings, FolderIsReadAndItsFileNeverReplaced) {
    // The file itself stays writable here, but nothing can be created beside it. Its text must not
    // be overwritten in place either.
    fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    ExpectReadButNeverWritten(file.parent_path());
}

// With nowhere to store them, a first run still goes on with the defaults, and says so.
TEST_F(Settings, DefaultsThatCannotBeStoredAreUsedAndReported) {
    const fs::path file = platform::RegistryKey(kSettingsKeyName).File();
    // Writes a file and then removes it, which leaves the folder in place with nothing stored, as
    // on a first run.
    WriteSettings({});
    fs::remove(file);
    fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    {
        WithoutFileOverride asAUser;
        if (::faccessat(AT_FDCWD, file.parent_path().c_str(), W_OK, AT_EACCESS) == 0) {
            // The skip returns at once, so the folder gets its permissions back first.
            fs::permissions(file.parent_path(), fs::perms::owner_all);
            GTEST_SKIP() << "this thread cannot give up its override of file permissions";
        }
        PendingMessages pending;
        SerialLinkSettings serial;
        LoadSerialSettings(serial, pending);
        EXPECT_EQ(serial.portName, "COM1");
        EXPECT_EQ(serial.baudRate, 9600);
    }
    fs::permissions(file.parent_path(), fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(file));
    const auto shown = messages.TextsOfThisThread();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].starts_with("Настройки не сохранены: ")) << shown[0];
}

TEST_F(Settings, UncreatableFolderShowsTheRegistryMessageAndChangesNothing) {
    // A regular file takes a name that the path to the settings folder needs, so the folder cannot
    // be created.
    const fs::path blocker = platform::RegistryKey::SettingsRoot() / "Morvel";
    std::ofstream(blocker) << "a file where the folder should be";
    EXPECT_EQ(CConnect::ReadConnectionType(), 0);
    EXPECT_EQ(messages.TextsOfThisThread(), std::vector<std::string>{link_text::kNoRegistry});
    CComPort link;
    EXPECT_EQ(link.Open(), 0);  // empty port name: its own message follows
    // The sink keeps earlier texts: the first is from ReadConnectionType above, the other two from
    // Open.
    EXPECT_EQ(messages.TextsOfThisThread(),
              (std::vector<std::string>{link_text::kNoRegistry, link_text::kNoRegistry, link_text::kPortBusy}));
    fs::remove(blocker);
}

// Four threads each save their own value 25 times into one file. If two saves read the same old
// text, the later one would drop the other's value. Each thread counts from 0 to 24, so 24 must
// remain for all four, and the address stored at the start must survive too.
TEST_F(Settings, WritesAreAtomicAndConcurrentWritersLoseNothing) {
    CConnect::ReadConnectionType();
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < 25; ++i)
                CConnect::SaveSetting(std::to_string(i).c_str(), ("Extra" + std::to_string(t)).c_str());
        });
    for (auto& w : writers) w.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(Value(("Extra" + std::to_string(t)).c_str()), "24");
    EXPECT_EQ(Value("AddressIP"), "192.168.1.100");
    // A temporary file left by any of the hundred saves would show up here; the settings file and
    // its lock are the names allowed.
    for (const auto& entry : fs::directory_iterator(platform::RegistryKey(kSettingsKeyName).File().parent_path())) {
        const auto name = entry.path().filename().string();
        EXPECT_TRUE(name == "1.0.conf" || name == "1.0.conf.lock") << "left behind: " << name;
    }
}

}  // namespace
}  // namespace kalvio::test
