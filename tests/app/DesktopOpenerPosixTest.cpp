// The desktop opener of Linux: xdg-open, started without a shell.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ScratchDirectory.h"
#include "app/DocumentOpener.h"

namespace kalvio::test {

using namespace app;
namespace {

namespace fs = std::filesystem;

// The desktop opener against a stand-in xdg-open that records its arguments.
class DesktopOpenerTest : public InScratchDirectory {
protected:
    // The base goes first because it provides dir_. PATH is then replaced, not extended, so an
    // installed xdg-open cannot be found.
    void SetUp() override {
        InScratchDirectory::SetUp();
        fs::create_directory(dir_ / "bin");
        // Copied at once, since setenv may invalidate the pointer; an unset PATH is kept as empty.
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        ::setenv("PATH", (dir_ / "bin").c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", savedPath_.c_str(), 1);
        InScratchDirectory::TearDown();
    }
    void InstallViewer(int exitStatus, int seconds = 0) {
        const fs::path viewer = dir_ / "bin" / "xdg-open";
        Touch(viewer, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + (dir_ / "args").string() +
                          "\"\n/bin/sleep " + std::to_string(seconds) + "\nexit " + std::to_string(exitStatus) + "\n");
        // Without the execute bit the script could not be started.
        fs::permissions(viewer, fs::perms::owner_all);
    }

    std::string savedPath_;
};

TEST_F(DesktopOpenerTest, PassesTheAbsolutePathAsOneArgumentWithoutAShell) {
    InstallViewer(0);
    const std::string hostile = "guide; touch injected $(touch injected2) `touch injected3`.html";
    Touch(hostile);
    EXPECT_TRUE(DesktopOpener().Open(hostile));
    // A single line shows that the name stayed one argument and was made absolute.
    EXPECT_EQ(Read(dir_ / "args"), (dir_ / hostile).string() + "\n");
    EXPECT_FALSE(fs::exists(dir_ / "injected"));
    EXPECT_FALSE(fs::exists(dir_ / "injected2"));
    EXPECT_FALSE(fs::exists(dir_ / "injected3"));
}

TEST_F(DesktopOpenerTest, ReportsAViewerThatFails) {
    InstallViewer(3);
    Touch("guide.html");
    EXPECT_FALSE(DesktopOpener().Open("guide.html"));
}

// The viewer would fail, but only after three seconds; Open must have answered true by then.
TEST_F(DesktopOpenerTest, AnOpenerStillShowingTheDocumentCountsAsOpened) {
    InstallViewer(3, 3);
    Touch("guide.html");
    EXPECT_TRUE(DesktopOpener().Open("guide.html"));
}

// PATH holds just the empty bin folder here.
TEST_F(DesktopOpenerTest, ReportsAMissingOpener) {
    Touch("guide.html");
    EXPECT_FALSE(DesktopOpener().Open("guide.html"));
}

}  // namespace
}  // namespace kalvio::test
