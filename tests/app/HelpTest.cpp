// Help: which document it opens, and what a failure to show it says.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/DocumentOpener.h"
#include "app/Help.h"
#include "language/Language.h"
#include "platform/Process.h"
#include "ui/ScriptedBackend.h"
#include "RecordingOpener.h"
#include "ScratchDirectory.h"

namespace kalvio::test {

using namespace app;
namespace {

namespace fs = std::filesystem;

using HelpDocument = InScratchDirectory;

// With both files present, the test settles their order and not just whether either is found.
TEST_F(HelpDocument, PrefersTheHelpFileInTheWorkingDirectory) {
    Touch(kHelpFile);
    Touch(kHelpGuide);
    EXPECT_EQ(FindHelpDocument(), dir_ / kHelpFile);
}

TEST_F(HelpDocument, FallsBackToTheGuideInTheWorkingDirectory) {
    Touch(kHelpGuide);
    EXPECT_EQ(FindHelpDocument(), dir_ / kHelpGuide);
}

// Nothing is touched here, so the working directory is empty and the search has to go on to the
// program's own directory.
TEST_F(HelpDocument, FindsTheGuideBesideTheProgramWhenTheWorkingDirectoryHasNone) {
    // The build puts the guide beside every program in its output directory.
    const auto found = FindHelpDocument();
    // Stops the test before the empty optional would be dereferenced below.
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->filename(), kHelpGuide);
    EXPECT_EQ(found->parent_path(), platform::ProgramDirectory());
    EXPECT_NE(Read(*found).find("<html"), std::string::npos);
}

TEST_F(HelpDocument, IgnoresADirectoryOfTheHelpFilesName) {
    // The relative name lands in the scratch directory, which SetUp made current. A search that
    // only asked whether the name exists would return this directory instead of going on to the
    // guide.
    fs::create_directory(kHelpFile);
    Touch(kHelpGuide);
    EXPECT_EQ(FindHelpDocument(), dir_ / kHelpGuide);
}

// While the tool speaks English its guide is the English one.
class EnglishHelpDocument : public InScratchDirectory {
protected:
    void SetUp() override {
        InScratchDirectory::SetUp();
        language::SetCurrent(language::Language::English);
    }
    // The language is shared by the whole process and outlives the fixture, so Russian is put back
    // for the tests that follow.
    void TearDown() override {
        language::SetCurrent(language::Language::Russian);
        InScratchDirectory::TearDown();
    }
};

TEST_F(EnglishHelpDocument, PrefersTheEnglishGuideToTheRussianHelp) {
    Touch(kHelpFile);
    Touch(kEnglishHelpGuide);
    EXPECT_EQ(FindHelpDocument(), dir_ / kEnglishHelpGuide);
}

// The build puts the English guide beside every program, as the packages install it.
TEST_F(EnglishHelpDocument, FindsTheEnglishGuideBesideTheProgramBeforeTheRussianHelp) {
    // The Russian help lies in the working directory, yet the English guide further away has to
    // win: language counts before place.
    Touch(kHelpFile);
    const auto found = FindHelpDocument();
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->filename(), kEnglishHelpGuide);
    EXPECT_EQ(found->parent_path(), platform::ProgramDirectory());
}

using HelpCommand = InScratchDirectory;

TEST_F(HelpCommand, OpensTheDocumentWithoutAMessage) {
    Touch(kHelpFile);
    ui::ScriptedBackend backend;
    // Stands in from construction until the end of the test, so it has to exist before OpenHelp
    // runs.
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
    // One recorded attempt shows that a document was found and handed over, so the message comes
    // from the failed opening and not from an empty search.
    EXPECT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>{"Приложение не найдено"});
}

}  // namespace
}  // namespace kalvio::test
