// Pictures of the running console for a person to look at: the values of a polled unit
// and a graph with some history, rendered offscreen by the Qt renderer into the build
// tree (screens/), while the console polls the simulator. The checks only make sure a picture was made.
#include <QDir>
#include <QImage>

#include "resources/ids/SensorConsoleIds.h"
#include "ConsoleFixture.h"
#include "LinkSettings.h"
#include "ui/qt/DialogFont.h"
#include "ui/qt/Snapshot.h"
#include "sensor/Dekta.h"
#include "sim/Simulator.h"

namespace kalvio::test {

using namespace link;
using namespace kalvio::sensor;
namespace {

namespace script = ui::script;

class ConsoleScreens : public ConsoleTest {
protected:
    ConsoleScreens() {
        // Lay the dialog out with the font the renderer uses, as the application does.
        backend.SetUnits(qt::MeasureBaseUnits(resources::DialogTemplateById(kalvio::ids::sensor_console::kTemplate)));
        // A concentration that rises through both thresholds and falls again.
        EXPECT_EQ(unit->Control("profile sine 22 20 3").rfind("ok", 0), 0u);
        UseSerialLink(unit->StartPty());
    }
    static ui::Step Save(const char* name) {
        return script::Do([name](ui::Dialog& d) {
            const QDir dir(KALVIO_SCREENS_DIR);
            ASSERT_TRUE(QDir().mkpath(dir.path()));
            const QImage shot = qt::RenderDialog(d);
            EXPECT_GT(shot.width(), 600);
            EXPECT_TRUE(shot.save(dir.filePath(name)));
        });
    }

    int Polls() {
        int n = 0;
        for (const auto& e : unit->Log().Entries()) n += e.direction == sim::Direction::Received;
        return n;
    }

    std::unique_ptr<sim::Simulator> unit = sim::Simulator::Sensor(1);
    int pollsAtScroll = 0;
};

TEST_F(ConsoleScreens, PollingWithGraphHistory) {
    backend.OnOpen(kalvio::ids::sensor_console::kTemplate,
                   {Save("sensor-console-stopped.png"), script::Menu(kalvio::ids::sensor_console::kStart),
                    script::WaitUntil([](ui::Dialog& d) { return static_cast<CDektaDlg&>(d).GraphFull() != 0; }),
                    Save("sensor-console-polling.png"),
                    script::Scroll(kalvio::ids::sensor_console::kGraphScrollBar, ui::ScrollRequest::ThumbTrack, 200),
                    script::Do([this](ui::Dialog&) { pollsAtScroll = Polls(); }),
                    script::WaitUntil([this](ui::Dialog&) { return Polls() >= pollsAtScroll + 2; }),
                    Save("sensor-console-scrolled.png"), script::Menu(kalvio::ids::sensor_console::kStop),
                    Save("sensor-console-port-closed.png"), script::Menu(kalvio::ids::sensor_console::kExit)});
    CDektaDlg console;
    console.RunModal();
}

// Watch mode on a unit that fell silent: the last values greyed, the link line under the
// graph with the last good reading, the failure and what to try.
TEST_F(ConsoleScreens, WatchModeWithStaleValues) {
    WriteSettings({{"WatchMode", "1"}});
    const auto lineHas = [](const char* text) {
        return script::WaitUntil([text](ui::Dialog& d) {
            return d.Text(kalvio::ids::sensor_console::kLinkLine).find(text) != std::string::npos;
        });
    };
    backend.OnOpen(
        kalvio::ids::sensor_console::kTemplate,
        {script::Menu(kalvio::ids::sensor_console::kStart), lineHas("связь есть"),
         script::Do([this](ui::Dialog&) { ASSERT_EQ(unit->Control("fault silent").rfind("ok", 0), 0u); }),
         lineHas("устарели"), Save("sensor-console-watch-stale.png"),
         script::Do([this](ui::Dialog&) { ASSERT_EQ(unit->Control("fault none"), "ok"); }), lineHas("последний сбой"),
         Save("sensor-console-watch-recovered.png"), script::Menu(kalvio::ids::sensor_console::kExit)});
    CDektaDlg console;
    console.RunModal();
    EXPECT_TRUE(backend.MessageTexts().empty());
}

}  // namespace
}  // namespace kalvio::test
