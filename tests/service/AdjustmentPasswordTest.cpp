/*
 * Checks how the adjustment password is typed, stored and changed, through the library functions
 * and through the command line tool. The functions work on one settings file, which the fixture
 * removes around each of its tests. The central rule is that the default 572 applies only while no
 * record exists; a record that is damaged or cannot be read opens nothing. Tests therefore spoil
 * the file in several ways and try the default against it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "WithoutFileOverride.h"
#include "link/ConnectionSettings.h"
#include "platform/RegistryKey.h"
#include "service/AdjustmentPassword.h"

namespace kalvio::test {

using namespace link;
namespace {

using namespace kalvio::service;

// Every case starts from a settings key that holds no password.
struct PasswordFixture : ::testing::Test {
    // Removes a folder as well as a file, since one test puts a folder in this place.
    void SetUp() override { std::filesystem::remove_all(key.File()); }
    void TearDown() override { std::filesystem::remove_all(key.File()); }
    // Returns the raw text of the settings file, so a test can see how the password is kept and
    // not merely whether it matches.
    std::string FileText() const {
        std::ifstream in(key.File());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    kalvio::platform::RegistryKey key{kSettingsKeyName};
};

struct TypedCase {
    const char* typed;
    bool opens;
};

TEST_F(PasswordFixture, DefaultPasswordFollowsTheLeadingIntegerRule) {
    // The number at the start of the text decides and what follows is ignored, so "572abc" opens.
    // A leading zero does not make it octal, a leading space is not skipped, and "5720" is read as
    // a whole, not as 572 with a rest. Too many digits simply fail to match.
    for (const TypedCase c : {TypedCase{"572", true},
                              {"0572", true},
                              {"572abc", true},
                              {"+572", true},
                              {"00000572 ", true},
                              {"571", false},
                              {"5720", false},
                              {"-572", false},
                              {"", false},
                              {"abc", false},
                              {" 572", false},
                              {"99999999999999", false}})
        EXPECT_EQ(AdjustmentPasswordMatches(c.typed), c.opens) << '"' << c.typed << '"';
}

TEST_F(PasswordFixture, StoredPasswordReplacesTheDefaultAndIsNotKeptInTheClear) {
    ASSERT_TRUE(StoreAdjustmentPassword(90417));
    EXPECT_TRUE(AdjustmentPasswordMatches("90417"));
    // The rule of the leading integer holds for a stored password too.
    EXPECT_TRUE(AdjustmentPasswordMatches("090417xyz"));
    EXPECT_FALSE(AdjustmentPasswordMatches("572"));
    EXPECT_FALSE(AdjustmentPasswordMatches("90418"));

    const std::string text = FileText();
    EXPECT_NE(text.find(std::string(kAdjustmentPasswordValue) + "=pbkdf2-sha256$"), std::string::npos) << text;
    // Searched with the equals sign, because the bare digits could turn up by chance inside the
    // hash.
    EXPECT_EQ(text.find("=90417"), std::string::npos) << text;
}

TEST_F(PasswordFixture, StoringKeepsTheConnectionSettings) {
    ASSERT_TRUE(key.CreateParent());
    ASSERT_TRUE(key.Write("PortName", "COM3"));
    // The password shares its file with the connection settings, so storing must change one value
    // and carry the others over.
    ASSERT_TRUE(StoreAdjustmentPassword(11));
    EXPECT_EQ(key.Read("PortName", 20), "COM3");
}

TEST(PasswordHash, IsSaltedSoEqualPasswordsGiveDifferentRecords) {
    const auto a = HashAdjustmentPassword(572), b = HashAdjustmentPassword(572);
    ASSERT_TRUE(a && b);
    // Equal records would reveal equal passwords; the salt is kept in the record, so both still
    // match 572.
    EXPECT_NE(*a, *b);
    EXPECT_TRUE(StoredPasswordMatches(*a, 572));
    EXPECT_TRUE(StoredPasswordMatches(*b, 572));
    EXPECT_FALSE(StoredPasswordMatches(*a, 573));
}

TEST_F(PasswordFixture, DamagedRecordOpensNothingNotEvenTheDefault) {
    const std::string good = *HashAdjustmentPassword(572);
    // Each entry is present but unusable: among them a bare number, a last digit that is not
    // hexadecimal, a zero in the second field, another scheme name, one field too many and an
    // overlong tail. Falling back to the default here would let anyone in who can spoil the
    // record.
    for (const std::string& damaged :
         std::vector<std::string>{"572", "", good.substr(0, good.size() - 1) + "g", "pbkdf2-sha256$0$00$00",
                                  "md5$1$00$00", good + "$00", good + std::string(300, '0')}) {
        ASSERT_TRUE(key.CreateParent() && key.Write(kAdjustmentPasswordValue, damaged));
        EXPECT_FALSE(AdjustmentPasswordMatches("572")) << damaged;
        EXPECT_FALSE(AdjustmentPasswordMatches("")) << damaged;
    }
}

struct Spoiling {
    const char* name;
    std::string fileText;  // what the settings file is made to hold
};

// The record is in a file that cannot be read as a whole: it exists, so it is not the
// default that applies.
TEST_F(PasswordFixture, RecordInASpoiledFileOpensNothing) {
    // The record holds 90417, so if 572 opened, it could only be through the default.
    const std::string record = kAdjustmentPasswordValue + std::string("=") + *HashAdjustmentPassword(90417) + "\n";
    // The length 15 is given because the text contains a zero byte, at which a plain literal would
    // end.
    for (const Spoiling& s :
         {Spoiling{"grown past its size limit", record + "Padding=" + std::string(70 * 1024, 'x') + "\n"},
          Spoiling{"a line that is no setting", record + "not a setting\n"},
          Spoiling{"a zero byte", record + std::string("PortName=CO\0M1\n", 15)}}) {
        ASSERT_TRUE(key.CreateParent());
        // The stream is a temporary that closes at the end of the statement, so the text is in the
        // file before the password is tried.
        std::ofstream(key.File(), std::ios::binary | std::ios::trunc) << s.fileText;
        EXPECT_FALSE(AdjustmentPasswordMatches("572")) << s.name;
    }
}

TEST_F(PasswordFixture, UnreadableFileOpensNothing) {
    // The stored password equals the default, so the refusal below rules out both ways of opening.
    ASSERT_TRUE(StoreAdjustmentPassword(572));
    std::filesystem::permissions(key.File(), std::filesystem::perms::none);
    {
        WithoutFileOverride asAUser;
        // File permissions do not bind a privileged process. If the file can still be read, the
        // check would prove nothing, so the permissions are restored and the test is skipped.
        if (::faccessat(AT_FDCWD, key.File().c_str(), R_OK, AT_EACCESS) == 0) {
            std::filesystem::permissions(key.File(), std::filesystem::perms::owner_all);
            GTEST_SKIP() << "this thread cannot give up its override of file permissions";
        }
        EXPECT_FALSE(AdjustmentPasswordMatches("572"));
    }
    std::filesystem::permissions(key.File(), std::filesystem::perms::owner_all);
    // The same file opens again once it is readable, so the refusal came from the permissions
    // alone.
    EXPECT_TRUE(AdjustmentPasswordMatches("572"));
}

TEST_F(PasswordFixture, FileWithoutARecordOpensWithTheDefault) {
    // The file exists but has no password entry, which counts as no password set, unlike an entry
    // that is damaged.
    ASSERT_TRUE(key.CreateParent() && key.Write("PortName", "COM3"));
    EXPECT_TRUE(AdjustmentPasswordMatches("572"));
}

TEST(NewPassword, MustBeAWholeNumberThatOnlyItsOwnTypingMatches) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // Stricter than typing at the prompt: white space around the number is allowed, but any other
    // text beside it is refused. The accepted range runs from -2147483647 to 2147483646 without 0,
    // one short of the int limits at either end.
    for (const Case c : {Case{"572", 572},
                         {" 1234\n", 1234},
                         {"+7", 7},
                         {"-15", -15},
                         {"2147483646", 2147483646},
                         {"-2147483647", -2147483647},
                         // what an empty field or a longer typed number would match
                         {"0", std::nullopt},
                         {"-0", std::nullopt},
                         {"2147483647", std::nullopt},
                         {"-2147483648", std::nullopt},
                         {"2147483648", std::nullopt},
                         {"", std::nullopt},
                         {"12a", std::nullopt},
                         {"a12", std::nullopt},
                         {"+-3", std::nullopt},
                         {"1 2", std::nullopt}})
        EXPECT_EQ(ParseNewPassword(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(PasswordFixture, CommandLineToolSetsThePasswordFromStandardInput) {
    const std::string tool = KALVIO_PASSWD_TOOL;
    // The tool is a separate process that writes the same settings file, so the next check reads
    // what it left there. The newline added by echo belongs to the input it must accept.
    ASSERT_EQ(std::system(("echo 4321 | " + tool + " >/dev/null").c_str()), 0);
    EXPECT_TRUE(AdjustmentPasswordMatches("4321"));
    EXPECT_FALSE(AdjustmentPasswordMatches("572"));

    for (const char* refused : {"43x1", "0", "2147483647"}) {
        // A refused number must give a failing exit status and leave the earlier password in
        // force.
        EXPECT_NE(std::system(("echo " + std::string(refused) + " | " + tool + " 2>/dev/null").c_str()), 0) << refused;
        EXPECT_TRUE(AdjustmentPasswordMatches("4321")) << refused;
        EXPECT_FALSE(AdjustmentPasswordMatches("")) << refused;
    }
}

TEST_F(PasswordFixture, CommandLineToolSaysWhyItCouldNotStore) {
    // A folder where the settings file should be: it can be neither read nor replaced.
    std::filesystem::create_directories(key.File());
    const std::string tool = KALVIO_PASSWD_TOOL;
    // Kept beside the settings path and outside the folder that stands in for it, so the test has
    // to remove it itself.
    const std::string errors = (key.File().parent_path() / "errors.txt").string();
    EXPECT_NE(std::system(("echo 4321 | " + tool + " 2>" + errors).c_str()), 0);
    std::ifstream in(errors);
    const std::string said(std::istreambuf_iterator<char>(in), {});
    // The message has to name the path, so the user can tell which file stands in the way.
    EXPECT_NE(said.find("the password was not changed: " + key.File().string()), std::string::npos) << said;
    std::filesystem::remove_all(key.File());
    std::filesystem::remove(errors);
}

}  // namespace
}  // namespace kalvio::test
