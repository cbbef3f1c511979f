// Help: which document it opens, how it hands it to the desktop, and what a failure says.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/DocumentOpener.h"
#include "app/Help.h"
#include "platform/ui/ScriptedBackend.h"
#include "RecordingOpener.h"
#include "TempFolder.h"

namespace kalvio::test {

using namespace app;
namespace {

namespace fs = std::filesystem;

// Runs each test in an empty working directory of its own.
class InScratchDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.empty());
        previous_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override { fs::current_path(previous_); }
    static void Touch(const fs::path& path, const std::string& content = "x") { std::ofstream(path) << content; }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempFolder scratch_{"help"};
    const fs::path dir_ = scratch_.Path();
    fs::path previous_;
};

using HelpDocument = InScratchDirectory;

TEST_F(HelpDocument, PrefersTheHelpFileInTheWorkingDirectory) {
    Touch(kHelpFile);
    Touch(kHelpGuide);
    EXPECT_EQ(FindHelpDocument(), dir_ / kHelpFile);
}

TEST_F(HelpDocument, FallsBackToTheGuideInTheWorkingDirectory) {
    Touch(kHelpGuide);
    EXPECT_EQ(FindHelpDocument(), dir_ / kHelpGuide);
}

TEST_F(HelpDocument, FindsTheGuideBesideTheProgramWhenTheWorkingDirectoryHasNone) {
    // The build puts the guide beside every program in its output directory.
    const auto found = FindHelpDocument();
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->filename(), kHelpGuide);
    EXPECT_EQ(found->parent_path(), fs::canonical("/proc/self/exe").parent_path());
    EXPECT_NE(Read(*found).find("<html"), std::string::npos);
}

TEST_F(HelpDocument, IgnoresADirectoryOfTheHelpFilesName) {
    fs::create_directory(kHelpFile);
    Touch(kHelpGuide);
    EXPECT_EQ(FindHelpDocument(), dir_ / kHelpGuide);
}

using HelpCommand = InScratchDirectory;

TEST_F(HelpCommand, OpensTheDocumentWithoutAMessage) {
    Touch(kHelpFile);
    ui::ScriptedBackend backend;
    RecordingOpener opener(true);
    OpenHelp();
    EXPECT_EQ(opener.opened, std::vector<fs::path>{dir_ / kHelpFile});
    EXPECT_TRUE(backend.MessageTexts().empty());
}

TEST_F(HelpCommand, SaysApplicationNotFoundWhenNothingCanShowIt) {
    Touch(kHelpFile);
    ui::ScriptedBackend backend;
    RecordingOpener opener(false);
    OpenHelp();
    EXPECT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>{"Приложение не найдено"});
}

// The desktop opener against a stand-in xdg-open that records its arguments.
class DesktopOpenerTest : public InScratchDirectory {
protected:
    void SetUp() override {
        InScratchDirectory::SetUp();
        fs::create_directory(dir_ / "bin");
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
        fs::permissions(viewer, fs::perms::owner_all);
    }

    std::string savedPath_;
};

TEST_F(DesktopOpenerTest, PassesTheAbsolutePathAsOneArgumentWithoutAShell) {
    InstallViewer(0);
    const std::string hostile = "guide; touch injected $(touch injected2) `touch injected3`.html";
    Touch(hostile);
    EXPECT_TRUE(DesktopOpener().Open(hostile));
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

TEST_F(DesktopOpenerTest, AnOpenerStillShowingTheDocumentCountsAsOpened) {
    InstallViewer(3, 3);
    Touch("guide.html");
    EXPECT_TRUE(DesktopOpener().Open("guide.html"));
}

TEST_F(DesktopOpenerTest, ReportsAMissingOpener) {
    Touch("guide.html");
    EXPECT_FALSE(DesktopOpener().Open("guide.html"));
}

}  // namespace
}  // namespace kalvio::test
