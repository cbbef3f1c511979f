/*
 * Checks the two steps that turn a names file into register names: decoding Windows-1251 bytes to
 * UTF-8, and taking a run of lines from the first listed folder that has the file. The file cases
 * write raw bytes into a temporary folder, except the last, which reads the shipped files. They
 * pass LoadRegisterNames a folder list, a file name, a first line counted from 1 and a count. An
 * empty optional means that no folder had the file, while lines past the end of a found file come
 * back as empty strings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "platform/Cp1251.h"
#include "registers/RegisterNames.h"

namespace kalvio::test {
namespace {

using registers::kMaxNameBytes;
using registers::LoadRegisterNames;

class NamesFile : public ::testing::Test {
protected:
    NamesFile() { std::filesystem::create_directory(second); }
    static void Write(const std::filesystem::path& path, const std::string& bytes) {
        // Binary mode keeps the line ends and code page bytes exactly as the test spells them on
        // every system.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Declared ahead of the paths because members are initialised in order and both paths are
    // built from it; the constructor body then creates `second` on disk.
    TempFolder folder{"names"};
    std::filesystem::path first = folder.Path(), second = first / "beside";
};

TEST(Cp1251, DecodesCyrillicAndReplacesTheUndefinedByte) {
    EXPECT_EQ(platform::Cp1251ToUtf8("\xCF\xEE\xF0\xEE\xE3 1, % \xCD\xCA\xCF\xD0"), "Порог 1, % НКПР");
    EXPECT_EQ(platform::Cp1251ToUtf8("a\x98z"), "a\uFFFDz");
    EXPECT_EQ(platform::Cp1251ToUtf8(std::string(3000, '\xE0')).size(), 6000u);  // past one buffer of output
}

TEST_F(NamesFile, TakesTheRequestedLinesWithEitherLineEnd) {
    Write(first / "n.txt", "one\r\ntwo\nthree\r\nfour\nfive");
    EXPECT_EQ(LoadRegisterNames({first}, "n.txt", 2, 3), (std::vector<std::string>{"two", "three", "four"}));
    EXPECT_EQ(LoadRegisterNames({first}, "n.txt", 4, 4), (std::vector<std::string>{"four", "five", "", ""}));
}

TEST_F(NamesFile, LooksInTheFoldersInOrder) {
    Write(second / "n.txt", "beside\n");
    // The first folder exists but lacks the file, so the search moves on; once it has its own
    // copy, that one wins.
    EXPECT_EQ(LoadRegisterNames({first, second}, "n.txt", 1, 1), std::vector<std::string>{"beside"});
    Write(first / "n.txt", "own\n");
    EXPECT_EQ(LoadRegisterNames({first, second}, "n.txt", 1, 1), std::vector<std::string>{"own"});
    EXPECT_EQ(LoadRegisterNames({first, second}, "missing.txt", 1, 1), std::nullopt);
    // A folder of that name is no file.
    std::filesystem::create_directory(second / "dir.txt");
    EXPECT_EQ(LoadRegisterNames({second}, "dir.txt", 1, 1), std::nullopt);
}

// A folder with a Cyrillic name, as a user's own folders often have: the name reaches
// the system whole (on Windows as UTF-16, not through the ANSI code page).
TEST_F(NamesFile, ReadsFromAFolderWithACyrillicName) {
    const std::filesystem::path folder = first / u8"Датчики на линии";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    Write(folder / "n.txt", "\xCF\xEE\xF0\xEE\xE3 1\r\n");
    EXPECT_EQ(LoadRegisterNames({folder}, "n.txt", 1, 1), std::vector<std::string>{"Порог 1"});
}

TEST_F(NamesFile, CutsLongLinesAndKeepsCountingAfterThem) {
    Write(first / "n.txt", std::string(1'000'000, 'x') + "\r\nnext\r\n" + std::string(kMaxNameBytes, 'y') + "\r\n");
    const auto names = LoadRegisterNames({first}, "n.txt", 1, 3);
    ASSERT_TRUE(names);
    EXPECT_EQ((*names)[0], std::string(kMaxNameBytes, 'x'));
    EXPECT_EQ((*names)[1], "next");
    EXPECT_EQ((*names)[2], std::string(kMaxNameBytes, 'y'));  // its CR is no part of it
}

TEST_F(NamesFile, ShippedFilesNameTheRegistersInRussian) {
    const std::filesystem::path data = KALVIO_DATA_DIR;
    EXPECT_EQ(LoadRegisterNames({data}, "RegValue.txt", 1, 2),
              (std::vector<std::string>{"Порог 1, % НКПР", "Порог 2, % НКПР"}));
    const auto indicator = LoadRegisterNames({data}, "RegValueBI.txt", 22, 1);
    ASSERT_TRUE(indicator);
    EXPECT_EQ((*indicator)[0], "Регистр команд");
}

}  // namespace
}  // namespace kalvio::test
