// The monitor's saved file as a spreadsheet on an office PC opens it, and where it goes
// when the user types no name: on both systems, as the Windows program is tested under Wine.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ScriptedFixture.h"
#include "TempFolder.h"
#include "monitor/TextFile.h"
#include "monitor/Capture.h"
#include "monitor/TrafficMonitor.h"
#include "platform/PathText.h"
#include "platform/UserFolders.h"
#include "resources/Resources.h"
#include "resources/ids/TrafficMonitorIds.h"

namespace kalvio::test {
namespace {

using monitor::CTrafficMonitor;
using namespace ids::traffic_monitor;
namespace fs = std::filesystem;
namespace script = ui::script;

constexpr const char* kMark = "\xEF\xBB\xBF";

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(TrafficFile, StartsWithTheByteOrderMarkAndEndsEveryLineWithCrLf) {
    const TempFolder folder("monitor");
    struct Case {
        std::vector<std::string> lines;
        std::string bytes;
    };
    const Case cases[] = {
        {{}, kMark},
        {{"12:00:00.000\tTX\tRTU\t01 03\tадрес 1, функция 3", "12:00:00.100\tRX\tRTU\t01\tнет ответа"},
         std::string(kMark) + "12:00:00.000\tTX\tRTU\t01 03\tадрес 1, функция 3\r\n" +
             "12:00:00.100\tRX\tRTU\t01\tнет ответа\r\n"},
    };
    for (const Case& c : cases) {
        // A folder with a Cyrillic name, as a user's own folder may have.
        const std::string file =
            platform::PathText(folder.Path()) + "/Кадры " + std::to_string(c.lines.size()) + ".txt";
        std::string error;
        ASSERT_TRUE(monitor::WriteLines(file, c.lines, error)) << error;
        EXPECT_EQ(Contents(platform::TextPath(file)), c.bytes) << c.lines.size();
    }
}

class TrafficMonitorFile : public ScriptedTest {
protected:
    TrafficMonitorFile() { resources::InstallResources(); }
};

// Installed, the working folder is the program's own (Program Files on Windows): not
// writable by a user, and left behind on removal. The offer is the user's documents.
TEST_F(TrafficMonitorFile, OffersTheUsersDocumentsFolderAndSavesThereUnchanged) {
    TempFolder home("home");
    home.NameIn("HOME");  // where Linux keeps a user's documents; Windows asks the shell
    const fs::path documents = platform::DocumentsRoot();
    ASSERT_TRUE(fs::is_directory(documents)) << platform::PathText(documents);
    EXPECT_NE(fs::weakly_canonical(documents), fs::weakly_canonical(fs::current_path()));
    std::string offered;
    backend.OnOpen(kTemplate, {script::Do([&](ui::Dialog& d) { offered = d.Text(kFileField); }), script::Click(kSave),
                               script::Click(ui::kIdCancel)});
    CTrafficMonitor().RunModal();
    EXPECT_EQ(platform::TextPath(offered), documents / CTrafficMonitor::kDefaultFile);
    EXPECT_EQ(Contents(platform::TextPath(offered)), kMark);
    const std::string capture = monitor::CapturePathBeside(offered);
    EXPECT_THAT(backend.MessageTexts(),
                ::testing::ElementsAre(CTrafficMonitor::kSaved + offered + CTrafficMonitor::kCaptureSaved + capture));
    EXPECT_EQ(backend.Messages().at(0).kind, platform::MessageKind::Information);
    fs::remove(platform::TextPath(offered));
    fs::remove(platform::TextPath(capture));
}

}  // namespace
}  // namespace kalvio::test
