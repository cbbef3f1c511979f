// "Язык / Language", driven through the scripted backend: the choice is kept for the
// next start only when the settings took it, and the running windows keep their language.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "ScratchSettingsRoot.h"
#include "app/LanguageDlg.h"
#include "app/LanguageSetting.h"
#include "ui/ScriptedBackend.h"
#include "resources/ids/LanguageChoiceIds.h"

namespace kalvio::test {
namespace {

using namespace ids::language_choice;
using language::Language;
namespace script = ui::script;

class LanguageDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(settings_.Ready());
        ::unsetenv("KALVIO_LANGUAGE");
    }
    int Run(std::vector<ui::Step> steps) {
        backend_.OnOpen(kTemplate, std::move(steps));
        app::CLanguageDlg dialog;
        return dialog.RunModal();
    }

    ScratchSettingsRoot settings_;
    ui::ScriptedBackend backend_;
};

TEST_F(LanguageDlgTest, ChoosingEnglishKeepsItForTheNextStartOnly) {
    bool russianChecked = false;
    const int result = Run({script::Do([&](ui::Dialog& d) { russianChecked = d.IsChecked(kRussian); }),
                            script::Click(kEnglish), script::Click(ui::kIdOk)});
    EXPECT_TRUE(russianChecked);
    EXPECT_EQ(result, ui::kIdOk);
    EXPECT_EQ(app::StoredLanguage(), Language::English);
    EXPECT_EQ(language::Current(), Language::Russian);
    EXPECT_EQ(backend_.MessageTexts(), std::vector<std::string>{app::CLanguageDlg::kChanged});

    bool englishChecked = false;
    Run({script::Do([&](ui::Dialog& d) { englishChecked = d.IsChecked(kEnglish); }), script::Click(kRussian),
         script::Click(ui::kIdOk)});
    EXPECT_TRUE(englishChecked);
    EXPECT_EQ(app::StoredLanguage(), Language::Russian);
    EXPECT_TRUE(backend_.Errors().empty());
}

TEST_F(LanguageDlgTest, CancelOrTheSameChoiceChangesNothing) {
    Run({script::Click(kEnglish), script::Click(ui::kIdCancel)});
    Run({script::Click(ui::kIdOk)});
    EXPECT_EQ(app::StoredLanguage(), Language::Russian);
    EXPECT_TRUE(backend_.MessageTexts().empty());
    EXPECT_TRUE(backend_.Errors().empty());
}

// A settings folder that cannot be made (a file stands where it would be) keeps the old
// language, says so, and leaves the choice open to try again.
TEST_F(LanguageDlgTest, AChoiceTheSettingsDidNotTakeIsNotReportedAsMade) {
    const char* root = std::getenv("KALVIO_CONFIG_HOME");
    ASSERT_NE(root, nullptr);
    std::ofstream(std::string(root) + "/Morvel") << "not a folder";
    bool stillOpen = false;
    Run({script::Click(kEnglish), script::Click(ui::kIdOk), script::Do([&](ui::Dialog& d) { stillOpen = !d.Ended(); }),
         script::Click(ui::kIdCancel)});
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(backend_.MessageTexts(), std::vector<std::string>{app::CLanguageDlg::kNotStored});
    EXPECT_EQ(app::StoredLanguage(), Language::Russian);
}

}  // namespace
}  // namespace kalvio::test
