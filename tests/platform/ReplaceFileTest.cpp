// Replacing a whole file, on every system: what takes the name, what is left after a
// failure, and names beyond ASCII.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FolderContents.h"
#include "TempFolder.h"
#include "platform/ReplaceFile.h"

namespace kalvio::test {
namespace {

namespace fs = std::filesystem;
using platform::FileAccess;
using platform::ReplaceFile;

TEST(ReplaceFile, TheNewContentsTakeTheNameAndNoTemporaryStays) {
    TempFolder folder("replace");
    const fs::path file = folder / "settings";
    std::ofstream(file) << "old";
    ASSERT_TRUE(ReplaceFile(file, "new", FileAccess::OwnerOnly).Replaced());
    EXPECT_EQ(FileContents(file), "new");
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"settings"});
}

TEST(ReplaceFile, TheOldFileCanBeKeptUnderAnotherName) {
    TempFolder folder("replace");
    const fs::path file = folder / "settings";
    std::ofstream(file) << "damaged";
    ASSERT_TRUE(ReplaceFile(file, "repaired", FileAccess::OwnerOnly, folder / "settings.damaged").Replaced());
    EXPECT_EQ(FileContents(file), "repaired");
    EXPECT_EQ(FileContents(folder / "settings.damaged"), "damaged");
}

TEST(ReplaceFile, AMissingFolderIsToldApartFromAFailedWrite) {
    TempFolder folder("replace");
    const platform::ReplaceOutcome outcome = ReplaceFile(folder / "gone" / "settings", "new", FileAccess::OwnerOnly);
    EXPECT_FALSE(outcome.Replaced());
    EXPECT_FALSE(outcome.temporaryMade);
    EXPECT_EQ(outcome.error, ENOENT);
}

TEST(ReplaceFile, AFailedRenameRemovesItsTemporary) {
    TempFolder folder("replace");
    // A folder under the file's name: the rename over it fails after the write.
    fs::create_directory(folder / "busy");
    std::ofstream(folder / "busy" / "inside") << "x";
    const platform::ReplaceOutcome outcome = ReplaceFile(folder / "busy", "new", FileAccess::Document);
    EXPECT_FALSE(outcome.Replaced());
    EXPECT_TRUE(outcome.temporaryMade);
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"busy"});
}

// A bare name, as a program writes beside itself: replaced again, not only made.
TEST(ReplaceFile, ANameInTheWorkingFolderIsReplacedAgain) {
    TempFolder folder("replace");
    const fs::path working = fs::current_path();
    fs::current_path(folder.Path());
    const bool first = ReplaceFile("picture.png", "first", FileAccess::Document).Replaced();
    const platform::ReplaceOutcome second = ReplaceFile("picture.png", "second", FileAccess::Document);
    fs::current_path(working);
    EXPECT_TRUE(first);
    EXPECT_EQ(second.error, 0);
    EXPECT_EQ(FileContents(folder / "picture.png"), "second");
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"picture.png"});
}

// Names reach the system as they are: a folder and a file named in Cyrillic.
TEST(ReplaceFile, ACyrillicNameIsReplacedInPlace) {
    TempFolder folder("replace");
    const fs::path inner = folder / fs::path(u8"Трафик");
    fs::create_directory(inner);
    const fs::path file = inner / fs::path(u8"обмен.txt");
    ASSERT_TRUE(ReplaceFile(file, "first", FileAccess::Document).Replaced());
    ASSERT_TRUE(ReplaceFile(file, "second", FileAccess::Document).Replaced());
    EXPECT_EQ(FileContents(file), "second");
    EXPECT_EQ(std::distance(fs::directory_iterator(inner), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace kalvio::test
