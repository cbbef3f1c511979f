// The user guide names what the tool shows: every menu command, every window (with its
// picture) and every message, read from the tool's own tables and sources, so a window or
// message that lands without its page fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "SourceMessages.h"
#include "resources/Resources.h"

namespace kalvio::test {
namespace {

std::string ReadGuide() {
    std::ifstream in(KALVIO_GUIDE, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Runs of blanks as one blank, so a line break in the page matches a blank in the tool.
std::string Collapsed(const std::string& text) { return std::regex_replace(text, std::regex(R"(\s+)"), " "); }

// What a reader sees of the page: no tags, entities decoded, blanks collapsed.
std::string VisibleText(const std::string& html) {
    std::string text = std::regex_replace(html, std::regex(R"(<[^>]*>)"), "");
    static const std::pair<const char*, const char*> kEntities[] = {{"&lt;", "<"},  {"&gt;", ">"},   {"&quot;", "\""},
                                                                    {"&#39;", "'"}, {"&nbsp;", " "}, {"&amp;", "&"}};
    for (const auto& [entity, character] : kEntities) text = std::regex_replace(text, std::regex(entity), character);
    return Collapsed(text);
}

// A menu item as the user reads it: without the accelerator mark and the key hint.
std::string MenuText(const std::string& text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size() && text[i] != '\t'; ++i)
        if (text[i] != '&' || (i + 1 < text.size() && text[i + 1] == '&' && ++i)) shown += text[i];
    return Collapsed(shown);
}

class Guide : public ::testing::Test {
protected:
    void SetUp() override {
        html_ = ReadGuide();
        ASSERT_FALSE(html_.empty()) << "no guide at " << KALVIO_GUIDE;
        text_ = VisibleText(html_);
    }

    // Blanks at either end of a text are not seen on the screen, so the page need not show them.
    bool Names(const std::string& phrase) const {
        const std::string shown = Collapsed(phrase);
        const auto first = shown.find_first_not_of(' ');
        if (first == std::string::npos) return true;
        return text_.find(shown.substr(first, shown.find_last_not_of(' ') - first + 1)) != std::string::npos;
    }

    std::string html_;
    std::string text_;
};

TEST_F(Guide, NamesEveryMenuCommandOfEveryWindow) {
    std::set<std::string> missing;
    for (int id : resources::AllDialogTemplateIds()) {
        const int menuId = resources::DialogTemplateById(id).menuId;
        if (!menuId) continue;
        for (const ui::MenuItem& popup : resources::MenuById(menuId).popups) {
            if (!Names(MenuText(popup.text))) missing.insert(MenuText(popup.text));
            for (const ui::MenuItem& item : popup.items)
                if (!item.text.empty() && !Names(MenuText(item.text))) missing.insert(MenuText(item.text));
        }
    }
    for (const std::string& text : missing) ADD_FAILURE() << "menu command not in the guide: \"" << text << "\"";
}

TEST_F(Guide, NamesAndPicturesEveryWindow) {
    for (int id : resources::AllDialogTemplateIds()) {
        const ui::DialogTemplate& dialog = resources::DialogTemplateById(id);
        EXPECT_TRUE(dialog.caption.empty() || Names(dialog.caption))
            << "window not in the guide: \"" << dialog.caption << "\"";
        const std::string picture = "src=\"kalvio-guide/dialog-" + std::to_string(id) + ".png\"";
        EXPECT_NE(html_.find(picture), std::string::npos) << "no picture of template " << id << " (" << picture << ")";
    }
}

// A picture the build does not draw would show as a broken image.
TEST_F(Guide, ShowsOnlyPicturesTheBuildDraws) {
    static const std::regex image(R"re(<img\s[^>]*src="([^"]*)")re");
    static const std::regex drawn(R"(kalvio-guide/dialog-(\d+)(?:-menu-(\d+))?\.png)");
    const std::vector<int> ids = resources::AllDialogTemplateIds();
    for (std::sregex_iterator it(html_.begin(), html_.end(), image), end; it != end; ++it) {
        const std::string source = (*it)[1];
        std::smatch match;
        ASSERT_TRUE(std::regex_match(source, match, drawn)) << source;
        const int id = std::stoi(match[1]);
        ASSERT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << source << ": no such template";
        if (!match[2].matched) continue;
        const int menuId = resources::DialogTemplateById(id).menuId;
        const auto popups = static_cast<int>(resources::MenuById(menuId).popups.size());
        const int popup = std::stoi(match[2]);
        EXPECT_TRUE(menuId && popup >= 1 && popup <= popups) << source << ": the window has no such menu";
    }
}

TEST_F(Guide, LinksOnlyToPlacesThePageHas) {
    static const std::regex anchor(R"re(\bid="([^"]+)")re");
    static const std::regex link(R"re(href="#([^"]+)")re");
    std::set<std::string> places;
    for (std::sregex_iterator it(html_.begin(), html_.end(), anchor), end; it != end; ++it) places.insert((*it)[1]);
    for (std::sregex_iterator it(html_.begin(), html_.end(), link), end; it != end; ++it)
        EXPECT_TRUE(places.count((*it)[1])) << "link to a missing place: #" << (*it)[1];
}

TEST_F(Guide, NamesEveryMessageTheToolShows) {
    const std::vector<SourceMessage> messages = MessagesInSources(KALVIO_SOURCES);
    // The reader of the sources must see the messages at all, or this test would pass empty.
    const bool helpSeen = std::any_of(messages.begin(), messages.end(), [](const SourceMessage& m) {
        return std::find(m.parts.begin(), m.parts.end(), "Приложение не найдено") != m.parts.end();
    });
    ASSERT_TRUE(helpSeen) << "the sources' messages were not found under " << KALVIO_SOURCES;
    std::set<std::string> reported;
    for (const SourceMessage& message : messages)
        for (const std::string& part : message.parts)
            if (!Names(part) && reported.insert(part).second)
                ADD_FAILURE() << message.where << ": message not in the guide: \"" << part << "\"";
}

TEST_F(Guide, NamesEveryTextOfTheStringTable) {
    for (int id = 0; id <= 0xFFFF; ++id) {
        const std::string text = MenuText(resources::StringById(id));
        if (text.empty()) continue;
        EXPECT_TRUE(Names(text)) << "string " << id << " not in the guide: \"" << text << "\"";
    }
}

}  // namespace
}  // namespace kalvio::test
