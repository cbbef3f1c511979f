// Every text the tool shows has its English, so a new window or message cannot land
// untranslated; and each translation keeps what the code joins it with.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "ToolTexts.h"
#include "language/PoFile.h"

namespace kalvio::test {
namespace {

std::map<std::string, std::string> EnglishCatalog() {
    std::ifstream in(KALVIO_ENGLISH_PO, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::map<std::string, std::string> catalog;
    for (const language::PoEntry& entry : language::ParsePo(text.str()).entries) catalog[entry.id] = entry.text;
    return catalog;
}

std::string AsPoEntry(const po::ToolText& text) {
    std::string places = "#:";
    for (const std::string& place : text.places) places += " " + place;
    return language::WritePo({{{places}, "", text.text, "<English>"}});
}

TEST(EnglishCatalog, HasEveryTextOfTheTool) {
    const std::vector<po::ToolText> texts = po::CollectToolTexts(KALVIO_SOURCES);
    // The collector must find the tool's texts at all, or this test would pass empty.
    ASSERT_TRUE(std::any_of(texts.begin(), texts.end(), [](const po::ToolText& t) { return t.text == "Отмена"; }));
    ASSERT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const po::ToolText& t) { return t.text == "Приложение не найдено"; }));
    const auto catalog = EnglishCatalog();
    for (const po::ToolText& text : texts) {
        const auto found = catalog.find(text.text);
        if (found == catalog.end() || found->second.empty())
            ADD_FAILURE() << "no English for this text; add to po/en.po (or run ./kalvio po and fill it in):\n"
                          << AsPoEntry(text);
    }
}

std::size_t LeadingBlanks(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    return first == std::string::npos ? s.size() : first;
}
std::size_t TrailingBlanks(const std::string& s) {
    const auto last = s.find_last_not_of(' ');
    return last == std::string::npos ? s.size() : s.size() - 1 - last;
}

// A piece the code joins to a number or a name keeps the blank, the line break or the
// colon it is joined by.
TEST(EnglishCatalog, KeepsWhatTheCodeJoinsTextsBy) {
    for (const auto& [russian, english] : EnglishCatalog()) {
        if (russian.empty() || english.empty()) continue;
        EXPECT_EQ(LeadingBlanks(russian) > 0, LeadingBlanks(english) > 0) << "leading blank: \"" << russian << "\"";
        EXPECT_EQ(TrailingBlanks(russian) > 0, TrailingBlanks(english) > 0) << "trailing blank: \"" << russian << "\"";
        EXPECT_EQ(std::count(russian.begin(), russian.end(), '\n'), std::count(english.begin(), english.end(), '\n'))
            << "line breaks: \"" << russian << "\"";
        EXPECT_EQ(russian.back() == ':', english.back() == ':') << "colon at the end: \"" << russian << "\"";
    }
}

}  // namespace
}  // namespace kalvio::test
