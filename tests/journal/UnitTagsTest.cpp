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
    journal::UnitTags tags{folder / "kalvio" / "units.csv"};
};

TEST_F(UnitTagsFile, KeepsATagPerLineAndUnitAndTakesItAwayWhenEmptied) {
    EXPECT_EQ(tags.TagOf("COM1", "адрес 1"), "") << "no file yet";
    ASSERT_EQ(tags.Set("COM1", "адрес 1", "Насосная 2, датчик \"3\""), 0);
    ASSERT_EQ(tags.Set("COM2", "адрес 1", "Котельная"), 0);
    ASSERT_EQ(tags.Set("COM1", "адрес 1", "Насосная 2, датчик 3"), 0);
    EXPECT_EQ(tags.TagOf("COM1", "адрес 1"), "Насосная 2, датчик 3");
    EXPECT_EQ(tags.TagOf("COM2", "адрес 1"), "Котельная");
    ASSERT_EQ(tags.Set("COM2", "адрес 1", ""), 0);
    EXPECT_THAT(tags.All(), ::testing::ElementsAre(UnitTag{"COM1", "адрес 1", "Насосная 2, датчик 3"}));
}

TEST_F(UnitTagsFile, ADamagedLineLosesItsOwnTagAlone) {
    ASSERT_EQ(tags.Set("COM1", "адрес 1", "Насосная"), 0);
    std::ofstream(folder / "kalvio" / "units.csv", std::ios::app) << "\"COM1,адрес 2\n";
    ASSERT_EQ(tags.Set("COM1", "адрес 3", "Склад"), 0);
    EXPECT_THAT(tags.All(),
                ::testing::ElementsAre(UnitTag{"COM1", "адрес 1", "Насосная"}, UnitTag{"COM1", "адрес 3", "Склад"}));
}

TEST_F(UnitTagsFile, AMovedUnitTakesTheTagOfItsNewPlace) {
    ASSERT_EQ(tags.Set("COM1", "адрес 1", "Насосная"), 0);
    ASSERT_EQ(tags.Set("COM1", "адрес 7", "снятый датчик"), 0);
    ASSERT_EQ(tags.Move("COM1", "адрес 1", "адрес 7"), 0);
    EXPECT_THAT(tags.All(), ::testing::ElementsAre(UnitTag{"COM1", "адрес 7", "Насосная"}));
}

TEST_F(UnitTagsFile, SaysWhenTheFileCannotBeWritten) {
    std::ofstream(folder / "kalvio") << "a file where the folder would be";
    EXPECT_NE(tags.Set("COM1", "адрес 1", "Насосная"), 0);
}

}  // namespace
}  // namespace kalvio::test
