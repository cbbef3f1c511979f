// The settings file of Linux: damage, size, leftovers, permissions, and what a line
// break in a value could do to a text file.
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "NamedCase.h"
#include "ScratchSettingsRoot.h"
#include "WithoutFileOverride.h"
#include "platform/RegistryKey.h"
#include "platform/SettingsText.h"

namespace kalvio::test {
namespace {

namespace fs = std::filesystem;
using platform::RegistryKey;
using platform::StoredValue;
using platform::WriteFailure;
using platform::WriteWhen;

// Binary mode keeps line ends and zero bytes as they are on disk. A file that cannot be opened
// also gives an empty string.
std::string TextOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Goes past RegistryKey, so a test can plant text that the key would never write. The stream is a
// temporary and closes within the statement, so the text is in the file before the next line reads
// it.
void Put(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Each case starts with an empty settings folder of its own.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.Ready());
        ASSERT_TRUE(key.CreateParent());
    }
    // Some tests take away the folder's write permission, which would keep the scratch root from
    // being cleared. The error code keeps this from throwing when a test has removed the folder
    // itself.
    void TearDown() override {
        std::error_code ec;
        fs::permissions(key.File().parent_path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    ScratchSettingsRoot root;  // first: the key below is made in it
    // The last part of the key's name becomes the file name, here 1.0.conf.
    RegistryKey key{"Software\\Store\\Test\\1.0"};
};

// A value stays on its own line, so it can neither break the file nor forge another.
TEST_F(SettingsFile, LineBreaksInAValueStayInItsLine) {
    for (const std::string value : {"one\ntwo\r\nthree", "x\nAfter=forged"}) {
        ASSERT_TRUE(key.Write({{"Before", "1"}, {"Value", value}, {"After", "2"}}));
        EXPECT_EQ(key.Read("Value", 1000), value);
        EXPECT_EQ(key.Read("After", 1000), "2");
        const std::string text = TextOf(key.File());
        // Three values must give exactly three line ends. Written raw, the first text would make
        // five and the second four, with a forged After line among them.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
    }
}

struct DamageCase : NamedCase {
    std::string text;
};

// WithParamInterface adds the parameter without a second Test base, so the fixture's folder and
// key stay usable.
class DamagedFiles : public SettingsFile, public ::testing::WithParamInterface<DamageCase> {};

// A file we could not have written reads as unreadable, and the next write keeps it,
// byte for byte, beside the new file instead of dropping it.
TEST_P(DamagedFiles, AreUnreadableAndKeptAsideByTheNextWrite) {
    const std::string& damage = GetParam().text;
    Put(key.File(), damage);
    EXPECT_EQ(key.Lookup("PortName", 80).state, StoredValue::State::Unreadable);
    EXPECT_EQ(TextOf(key.File()), damage) << "reading changes nothing";

    const auto result = key.Write("BaudRate", "19200");
    ASSERT_TRUE(result) << platform::Describe(result);
    EXPECT_EQ(key.Read("BaudRate", 80), "19200");
    EXPECT_EQ(TextOf(key.DamagedFile()), damage);
}

// The length 15 is spelled out because the literal would otherwise stop at its zero byte, after
// CO. The last text passes the limit by 10 bytes: 9 for the name and equal sign, 1 for the line
// end.
INSTANTIATE_TEST_SUITE_P(
    Texts, DamagedFiles,
    ::testing::Values(DamageCase{{"LineWithoutEqualSign"}, "PortName=COM2\ngarbage\n"},
                      DamageCase{{"EmptyName"}, "=value\n"},
                      DamageCase{{"ZeroByte"}, std::string("PortName=CO\0M2\n", 15)},
                      DamageCase{{"PastTheSizeLimit"},
                                 "PortName=" + std::string(platform::settings_text::kMaxFileSize, 'x') + "\n"}),
    kCaseName);

TEST_F(SettingsFile, EmptyFileAndWindowsLineEndsAreNotDamage) {
    Put(key.File(), "");
    EXPECT_EQ(key.Lookup("PortName", 80).state, StoredValue::State::Missing);
    // The \r must not end up in the value, and the blank line must not count as a line without an
    // equal sign.
    Put(key.File(), "PortName=COM2\r\n\r\nBaudRate=4800\r\n");
    EXPECT_EQ(key.Read("PortName", 80), "COM2");
    ASSERT_TRUE(key.Write("ScanRate", "300"));
    EXPECT_EQ(key.Read("BaudRate", 80), "4800");
    EXPECT_FALSE(fs::exists(key.DamagedFile()));
}

TEST_F(SettingsFile, WriteThatWouldPassTheSizeLimitIsRefused) {
    ASSERT_TRUE(key.Write("PortName", "COM2"));
    const std::string before = TextOf(key.File());
    // The value alone fills the limit, so its name and equal sign push the file past it.
    const auto result = key.Write("Huge", std::string(platform::settings_text::kMaxFileSize, 'x'));
    EXPECT_EQ(result.failure, WriteFailure::TooLarge);
    EXPECT_EQ(TextOf(key.File()), before);
}

TEST_F(SettingsFile, KeyExistsWriteIntoAMissingFolderDoesNothing) {
    fs::remove_all(key.File().parent_path());
    const auto result = key.Write("A", "1", WriteWhen::KeyExists);
    // A condition that is not met counts as success with nothing written, so the result is true
    // while written is false.
    EXPECT_TRUE(result && !result.written) << platform::Describe(result);
    EXPECT_FALSE(fs::exists(key.File().parent_path()));
}

TEST_F(SettingsFile, TemporaryFilesOfDeadWritersAreRemovedByTheNextWrite) {
    // The name is the settings file's own plus a .tmp- ending, which marks it as a leftover of
    // that file. The lock file, in contrast, may stay.
    fs::path stale = key.File();
    stale += ".tmp-Ab12Cd";
    Put(stale, "PortName=half");
    ASSERT_TRUE(key.Write("PortName", "COM2"));
    EXPECT_FALSE(fs::exists(stale));
    for (const auto& entry : fs::directory_iterator(key.File().parent_path())) {
        const auto name = entry.path().filename().string();
        EXPECT_TRUE(name == "1.0.conf" || name == "1.0.conf.lock") << "left behind: " << name;
    }
}

// What may not be written still reads; a write fails, says why, and leaves the file.
class ReadOnlySettings : public SettingsFile {
protected:
    // The values are saved while writing is still allowed; each test takes the permission away
    // afterwards.
    void SetUp() override {
        SettingsFile::SetUp();
        ASSERT_TRUE(key.Write({{"TypeConnect", "2"}, {"AddressIP", "10.1.2.3"}}));
        before = TextOf(key.File());
    }
    // The caller removes the permission first, then names the expected failure and the path to be
    // blamed. GTEST_SKIP returns from this function only, so the call stands last in each test.
    void ExpectRefused(WriteFailure failure, const fs::path& path) {
        WithoutFileOverride asAUser;
        // AT_EACCESS asks with the effective ids, the ones that count when a file is opened. If
        // the path is still writable, no refusal can be brought about.
        if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0)
            GTEST_SKIP() << "this thread cannot give up its override of file permissions";
        EXPECT_EQ(key.Read("AddressIP", 40), "10.1.2.3");
        const auto result = key.Write("TypeConnect", "1");
        EXPECT_EQ(result.failure, failure) << platform::Describe(result);
        EXPECT_EQ(result.path, path);
        EXPECT_EQ(TextOf(key.File()), before);
    }
    std::string before;
};

TEST_F(ReadOnlySettings, FileRefusesWrites) {
    // POSIX lets a rename replace a read-only file in a writable folder, so this refusal has to
    // come from looking at the file's own permission.
    fs::permissions(key.File(), fs::perms::owner_read);
    ExpectRefused(WriteFailure::ReadOnlyFile, key.File());
}

TEST_F(ReadOnlySettings, FolderRefusesWrites) {
    // Without the lock file, a write would have to create one in a folder that no longer allows
    // it. The next test leaves it in place, so there the refusal cannot depend on failing to
    // create the lock.
    fs::remove(fs::path(key.File()) += ".lock");
    // Execute permission stays because without it the files inside could not be reached, and the
    // read in ExpectRefused would fail.
    fs::permissions(key.File().parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    ExpectRefused(WriteFailure::ReadOnlyFolder, key.File().parent_path());
}

TEST_F(ReadOnlySettings, FolderRefusesWritesEvenWithItsLockFileInPlace) {
    fs::permissions(key.File().parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    ExpectRefused(WriteFailure::ReadOnlyFolder, key.File().parent_path());
}

}  // namespace
}  // namespace kalvio::test
