// Replacing a whole file, what only POSIX has: who may read the result under a umask,
// a read-only folder, and what a reader sees while other processes replace it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FolderContents.h"
#include "Forked.h"
#include "TempFolder.h"
#include "platform/ReplaceFile.h"

namespace kalvio::test {
namespace {

namespace fs = std::filesystem;
using platform::FileAccess;
using platform::ReplaceFile;

mode_t ModeOf(const fs::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

// Sets the process's umask for the object's life.
class Umask {
public:
    explicit Umask(mode_t mask) : previous_(::umask(mask)) {}
    ~Umask() { ::umask(previous_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t previous_;
};

// Settings stay the user's own whatever the umask; a saved picture or traffic file is
// a document, readable as the user's umask allows, like any file the user makes.
TEST(ReplaceFile, SettingsArePrivateAndDocumentsFollowTheUmask) {
    struct Case {
        FileAccess access;
        mode_t umask;
        mode_t expected;
    };
    const Case cases[] = {{FileAccess::OwnerOnly, 022, 0600},
                          {FileAccess::OwnerOnly, 0, 0600},
                          {FileAccess::Document, 022, 0644},
                          {FileAccess::Document, 027, 0640},
                          {FileAccess::Document, 002, 0664}};
    TempFolder folder("replace");
    for (const Case& c : cases) {
        SCOPED_TRACE("umask " + std::to_string(c.umask));
        const Umask mask(c.umask);
        ASSERT_TRUE(ReplaceFile(folder / "file", "x", c.access).Replaced());
        EXPECT_EQ(ModeOf(folder / "file"), c.expected);
    }
}

TEST(ReplaceFile, AReadOnlyFolderLeavesTheOldFileAndSaysSo) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    TempFolder folder("replace");
    const fs::path file = folder / "settings";
    std::ofstream(file) << "old";
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    const platform::ReplaceOutcome outcome = ReplaceFile(file, "new", FileAccess::OwnerOnly);
    fs::permissions(folder.Path(), fs::perms::owner_all);
    EXPECT_FALSE(outcome.Replaced());
    EXPECT_FALSE(outcome.temporaryMade);
    EXPECT_EQ(outcome.error, EACCES);
    EXPECT_EQ(FileContents(file), "old");
}

// Several programs save the same file at once while another reads it: the reader only
// ever sees one writer's whole contents, and no temporary file outlives the writers.
TEST(ReplaceFile, ProcessesReplacingAtOnceLeaveOnlyWholeFiles) {
    constexpr int kWriters = 4;
    constexpr int kSaves = 300;
    TempFolder folder("replace");
    const fs::path file = folder / "shared";
    auto contentsOf = [](int writer) { return std::string(4096 + writer * 1000, static_cast<char>('a' + writer)); };
    ASSERT_TRUE(ReplaceFile(file, contentsOf(0), FileAccess::Document).Replaced());

    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.push_back(Fork([&, w] {
            for (int i = 0; i < kSaves; ++i)
                if (!ReplaceFile(file, contentsOf(w), FileAccess::Document).Replaced()) return 1;
            return 0;
        }));
    }
    int torn = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int reads = 0; reads < 2000 && std::chrono::steady_clock::now() < until; ++reads) {
        const std::string seen = FileContents(file);
        bool whole = false;
        for (int w = 0; w < kWriters; ++w) whole = whole || seen == contentsOf(w);
        if (!whole) ++torn;
    }
    for (pid_t pid : writers) EXPECT_EQ(ExitCode(pid), 0);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"shared"});
}

}  // namespace
}  // namespace kalvio::test
