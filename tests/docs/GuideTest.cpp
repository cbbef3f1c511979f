// The user guide, in each language, names what the tool shows: every menu command, every
// window (with its picture) and every message, read from the tool's own tables and sources
// (and, for the English guide, their English from the catalog), so a window or message
// that lands without its page fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "GuidePage.h"
#include "NamedCase.h"
#include "SourceMessages.h"
#include "language/PoFile.h"
#include "resources/Resources.h"

namespace kalvio::test {
namespace {

struct GuideCase : NamedCase {
    const char* file;
    const char* pictures;  // the folder the page names its pictures in
    bool english;
};

// A text without the blanks and colons it is joined to others by, as a message's parts are.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t:");
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t:") - first + 1);
}

// The English of each line of the tool's texts, trimmed.
const std::map<std::string, std::string>& EnglishLines() {
    static const std::map<std::string, std::string> lines = [] {
        std::ifstream in(KALVIO_ENGLISH_PO, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::map<std::string, std::string> out;
        for (const language::PoEntry& entry : language::ParsePo(text.str()).entries) {
            std::istringstream ids(entry.id), texts(entry.text);
            for (std::string id, english; std::getline(ids, id) && std::getline(texts, english);)
                out.emplace(Trimmed(id), Trimmed(english));
        }
        return out;
    }();
    return lines;
}

class Guide : public ::testing::TestWithParam<GuideCase> {
protected:
    void SetUp() override { ASSERT_TRUE(page_.Read(GetParam().file)) << "no guide at " << GetParam().file; }
    // A text of the tool as the guide's reader sees it in the tool.
    std::string Shown(const std::string& text) const {
        if (!GetParam().english) return text;
        const auto found = EnglishLines().find(Trimmed(text));
        return found == EnglishLines().end() ? text : found->second;
    }
    bool Names(const std::string& phrase) const { return page_.Names(Shown(phrase)); }

    GuidePage page_;
    const std::string& html_ = page_.html;
};

TEST_P(Guide, NamesEveryMenuCommandOfEveryWindow) {
    std::set<std::string> missing;
    for (int id : resources::AllDialogTemplateIds()) {
        const int menuId = resources::DialogTemplateById(id).menuId;
        if (!menuId) continue;
        for (const ui::MenuItem& popup : resources::MenuById(menuId).popups) {
            if (!Names(MenuText(popup.text))) missing.insert(Shown(MenuText(popup.text)));
            for (const ui::MenuItem& item : popup.items)
                if (!item.text.empty() && !Names(MenuText(item.text))) missing.insert(Shown(MenuText(item.text)));
        }
    }
    for (const std::string& text : missing) ADD_FAILURE() << "menu command not in the guide: \"" << text << "\"";
}

TEST_P(Guide, NamesAndPicturesEveryWindow) {
    for (int id : resources::AllDialogTemplateIds()) {
        const ui::DialogTemplate& dialog = resources::DialogTemplateById(id);
        EXPECT_TRUE(dialog.caption.empty() || Names(dialog.caption))
            << "window not in the guide: \"" << Shown(dialog.caption) << "\"";
        const std::string picture =
            "src=\"" + std::string(GetParam().pictures) + "/dialog-" + std::to_string(id) + ".png\"";
        EXPECT_NE(html_.find(picture), std::string::npos) << "no picture of template " << id << " (" << picture << ")";
    }
}

// A picture the build does not draw would show as a broken image.
TEST_P(Guide, ShowsOnlyPicturesTheBuildDraws) {
    static const std::regex image(R"re(<img\s[^>]*src="([^"]*)")re");
    const std::regex drawn(std::string(GetParam().pictures) + R"(/dialog-(\d+)(?:-menu-(\d+))?\.png)");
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

TEST_P(Guide, LinksOnlyToPlacesThePageHas) {
    static const std::regex anchor(R"re(\bid="([^"]+)")re");
    static const std::regex link(R"re(href="#([^"]+)")re");
    std::set<std::string> places;
    for (std::sregex_iterator it(html_.begin(), html_.end(), anchor), end; it != end; ++it) places.insert((*it)[1]);
    for (std::sregex_iterator it(html_.begin(), html_.end(), link), end; it != end; ++it)
        EXPECT_TRUE(places.count((*it)[1])) << "link to a missing place: #" << (*it)[1];
}

TEST_P(Guide, NamesEveryMessageTheToolShows) {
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
                ADD_FAILURE() << message.where << ": message not in the guide: \"" << Shown(part) << "\"";
}

TEST_P(Guide, NamesEveryTextOfTheStringTable) {
    for (int id = 0; id <= 0xFFFF; ++id) {
        const std::string text = MenuText(resources::StringById(id));
        if (text.empty()) continue;
        EXPECT_TRUE(Names(text)) << "string " << id << " not in the guide: \"" << Shown(text) << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, Guide,
                         ::testing::Values(GuideCase{{"Russian"}, KALVIO_GUIDE, "kalvio-guide", false},
                                           GuideCase{{"English"}, KALVIO_ENGLISH_GUIDE, "kalvio-guide-en", true}),
                         kCaseName);

}  // namespace
}  // namespace kalvio::test
