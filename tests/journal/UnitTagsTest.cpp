// The file of the plant's units the engineer has named.
#include <gmock/gmock.h>

#include <fstream>

#include "ReadingsFolder.h"
#include "journal/UnitTags.h"

namespace kalvio::test {
namespace {

using journal::UnitTag;

class UnitTagsFile : public ReadingsFolderTest {
protected:
    // The "kalvio" folder does not exist at first, so the first Set has to make it as well as the
    // file.
    journal::UnitTags tags{folder / "kalvio" / "units.csv"};
};

TEST_F(UnitTagsFile, KeepsATagPerLineAndUnitAndTakesItAwayWhenEmptied) {
    EXPECT_EQ(tags.TagOf("COM1", "адрес 1"), "") << "no file yet";
    ASSERT_EQ(tags.Set("COM1", "адрес 1", "Насосная 2, датчик \"3\""), 0);
    ASSERT_EQ(tags.Set("COM2", "адрес 1", "Котельная"), 0);
    // Line and unit together are the key: a second Set replaces the tag, while the same address on
    // COM2 keeps its own.
    ASSERT_EQ(tags.Set("COM1", "адрес 1", "Насосная 2, датчик 3"), 0);
    EXPECT_EQ(tags.TagOf("COM1", "адрес 1"), "Насосная 2, датчик 3");
    EXPECT_EQ(tags.TagOf("COM2", "адрес 1"), "Котельная");
    ASSERT_EQ(tags.Set("COM2", "адрес 1", ""), 0);
    EXPECT_THAT(tags.All(), ::testing::ElementsAre(UnitTag{"COM1", "адрес 1", "Насосная 2, датчик 3"}));
}

TEST_F(UnitTagsFile, ADamagedLineLosesItsOwnTagAlone) {
    ASSERT_EQ(tags.Set("COM1", "адрес 1", "Насосная"), 0);
    // The quote never closes, but the line break ends the damage. The rows before and after it
    // must still be read, and a write in between must not fail on it.
    std::ofstream(folder / "kalvio" / "units.csv", std::ios::app) << "\"COM1,адрес 2\n";
    ASSERT_EQ(tags.Set("COM1", "адрес 3", "Склад"), 0);
    EXPECT_THAT(tags.All(),
                ::testing::ElementsAre(UnitTag{"COM1", "адрес 1", "Насосная"}, UnitTag{"COM1", "адрес 3", "Склад"}));
}

TEST_F(UnitTagsFile, AMovedUnitTakesTheTagOfItsNewPlace) {
    ASSERT_EQ(tags.Set("COM1", "адрес 1", "Насосная"), 0);
    ASSERT_EQ(tags.Set("COM1", "адрес 7", "снятый датчик"), 0);
    // The row already at the new address is replaced, so one row is left and the old tag "снятый
    // датчик" is gone.
    ASSERT_EQ(tags.Move("COM1", "адрес 1", "адрес 7"), 0);
    EXPECT_THAT(tags.All(), ::testing::ElementsAre(UnitTag{"COM1", "адрес 7", "Насосная"}));
}

TEST_F(UnitTagsFile, KeepsAUnitsOwnIntervalBesideItsTag) {
    ASSERT_EQ(tags.Set("COM1", "адрес 1", "Насосная"), 0);
    ASSERT_EQ(tags.SetInterval("COM1", "адрес 1", 12), 0);
    // A row may hold an interval and no tag, just as it may hold a tag and no interval.
    ASSERT_EQ(tags.SetInterval("COM2", "адрес 1", 3), 0) << "an interval needs no tag";
    ASSERT_EQ(tags.Set("COM1", "адрес 1", "Насосная 2"), 0) << "a new tag keeps the interval";
    EXPECT_EQ(tags.IntervalOf("COM1", "адрес 1"), 12);
    EXPECT_EQ(tags.IntervalOf("COM2", "адрес 1"), 3);
    // 0 means the unit has no interval of its own; IntervalFor then gives the fallback passed to
    // it, here 6.
    EXPECT_EQ(tags.IntervalOf("COM1", "адрес 2"), 0);
    EXPECT_EQ(journal::IntervalFor(tags.All(), "COM1", "адрес 2", 6), 6) << "the plant's for the others";
    ASSERT_EQ(tags.Move("COM1", "адрес 1", "адрес 4"), 0);
    EXPECT_EQ(tags.IntervalOf("COM1", "адрес 4"), 12) << "the interval follows the unit's address";
    // Setting 0 takes the interval away. This row never had a tag, so it disappears, while "адрес
    // 4" loses its tag below and stays for its interval of 12.
    ASSERT_EQ(tags.SetInterval("COM2", "адрес 1", 0), 0);
    ASSERT_EQ(tags.Set("COM1", "адрес 4", ""), 0);
    EXPECT_THAT(tags.All(), ::testing::ElementsAre(UnitTag{"COM1", "адрес 4", "", 12})) << "gone once neither is left";
}

TEST_F(UnitTagsFile, ReadsTheThreeColumnFileAndKeepsItsLinesForEarlierReaders) {
    const auto file = folder / "kalvio" / "units.csv";
    std::filesystem::create_directories(file.parent_path());
    // A byte order mark and a header of three columns, then rows with no interval, with 24, and
    // with one that is no number. The last keeps its tag and reads as having no interval.
    std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBFЛиния,Прибор,Метка\nCOM1,адрес 1,Насосная\n"
                                             "COM1,адрес 2,Склад,24\nCOM1,адрес 3,Котельная,abc\n";
    EXPECT_THAT(tags.All(),
                ::testing::ElementsAre(UnitTag{"COM1", "адрес 1", "Насосная"}, UnitTag{"COM1", "адрес 2", "Склад", 24},
                                       UnitTag{"COM1", "адрес 3", "Котельная"}));
    ASSERT_EQ(tags.SetInterval("COM1", "адрес 2", 0), 0);
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses keep this from being parsed as the declaration of a function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\nCOM1,адрес 1,Насосная\n"), std::string::npos) << text;
    // The line breaks on both sides pin the whole line: with its interval gone the row is back to
    // three columns, without a comma left at its end.
    EXPECT_NE(text.find("\nCOM1,адрес 2,Склад\n"), std::string::npos) << text;
}

TEST_F(UnitTagsFile, SaysWhenTheFileCannotBeWritten) {
    // Making the folder fails because its name is already taken by a plain file.
    std::ofstream(folder / "kalvio") << "a file where the folder would be";
    EXPECT_NE(tags.Set("COM1", "адрес 1", "Насосная"), 0);
}

}  // namespace
}  // namespace kalvio::test
