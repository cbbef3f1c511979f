// The settings store as every reader and writer of the tool meets it: on Linux a text
// file, on Windows the registry.
#include <gtest/gtest.h>

#include <string>

#include "NamedCase.h"
#include "ScratchSettingsRoot.h"
#include "platform/RegistryKey.h"

namespace kalvio::test {
namespace {

using platform::RegistryKey;
using platform::StoredValue;
using platform::WriteFailure;
using platform::WriteWhen;

// Each case starts with a settings root of its own and the key's parent made.
class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.Ready());
        ASSERT_TRUE(key.CreateParent());
    }
    ScratchSettingsRoot root;  // first: the key below is made in it
    RegistryKey key{"Software\\Store\\Test\\1.0"};
};

struct ValueCase : NamedCase {
    std::string value;
};

class StoredValues : public SettingsStore, public ::testing::WithParamInterface<ValueCase> {};

// Every value comes back exactly, its neighbours unchanged.
TEST_P(StoredValues, ReadBackUnchanged) {
    const std::string& value = GetParam().value;
    ASSERT_TRUE(key.Write({{"Before", "1"}, {"Value", value}, {"After", "2"}}));
    EXPECT_EQ(key.Read("Value", 1000), value);
    EXPECT_EQ(key.Read("Before", 1000), "1");
    EXPECT_EQ(key.Read("After", 1000), "2");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StoredValues,
    ::testing::Values(ValueCase{{"BackslashThenN"}, "C:\\new"}, ValueCase{{"BackslashThenR"}, "D:\\readings\\raw"},
                      ValueCase{{"BackslashThenZero"}, "E:\\0001"},
                      ValueCase{{"DoubledBackslash"}, "\\\\server\\share"}, ValueCase{{"TrailingBackslash"}, "C:\\"},
                      ValueCase{{"LineBreaks"}, "one\ntwo\r\nthree"}, ValueCase{{"ForgedLine"}, "x\nAfter=forged"},
                      ValueCase{{"ZeroByte"}, std::string("a\0b", 3)}, ValueCase{{"EqualSigns"}, "a=b=c"},
                      ValueCase{{"Blanks"}, "  padded  "}, ValueCase{{"Cyrillic"}, "Датчик №1"},
                      ValueCase{{"Empty"}, ""}),
    kCaseName);

TEST_F(SettingsStore, ReadsTellMissingFromUnreadable) {
    EXPECT_EQ(key.Lookup("Any", 20).state, StoredValue::State::Missing);  // no file
    ASSERT_TRUE(key.Write("Short", "12345"));
    EXPECT_EQ(key.Lookup("Other", 20).state, StoredValue::State::Missing);
    EXPECT_EQ(key.Lookup("Short", 6).state, StoredValue::State::Found);
    // A value that does not fit the reader's buffer exists all the same.
    EXPECT_EQ(key.Lookup("Short", 5).state, StoredValue::State::Unreadable);
    EXPECT_EQ(key.Read("Short", 5), std::nullopt);
}

TEST_F(SettingsStore, BadNamesAreRefused) {
    for (const std::string& name : {std::string(), std::string("A=B"), std::string("A\nB"), std::string("A\0B", 3)})
        EXPECT_EQ(key.Write(name, "1").failure, WriteFailure::BadName);
    EXPECT_FALSE(key.Exists());
}

TEST_F(SettingsStore, ConditionalWritesAreJudgedOnTheFile) {
    auto result = key.Write("A", "1", WriteWhen::KeyExists);
    EXPECT_TRUE(result && !result.written);
    EXPECT_FALSE(key.Exists());
    result = key.Write("A", "1", WriteWhen::KeyMissing);
    EXPECT_TRUE(result && result.written);
    result = key.Write("A", "2", WriteWhen::KeyMissing);
    EXPECT_TRUE(result && !result.written);
    EXPECT_EQ(key.Read("A", 20), "1");
    result = key.Write("A", "3", WriteWhen::KeyExists);
    EXPECT_TRUE(result && result.written);
    EXPECT_EQ(key.Read("A", 20), "3");
}

}  // namespace
}  // namespace kalvio::test
