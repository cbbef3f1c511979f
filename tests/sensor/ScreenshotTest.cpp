// Pictures of the running console for a person to look at: the values of a polled unit
// and a graph with some history, rendered offscreen by the Qt renderer into the build
// tree (screens/). The checks only make sure a picture was made.
#include <QApplication>
#include <QDir>
#include <QImage>

#include "ConsoleFixture.h"
#include "platform/qt/DialogFont.h"
#include "platform/qt/Snapshot.h"
#include "sensor/Dekta.h"

namespace kalvio::test {
namespace {

namespace script = ui::script;

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "kalvio-screens";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// A unit whose concentration climbs and falls through both thresholds.
PeerReply Unit(const Bytes& request, std::atomic<int>& reads) {
    const auto r = ParseRtu(request);
    std::vector<std::uint16_t> values(static_cast<std::size_t>(r.count), 0);
    if (r.count == 32) {
        const int phase = reads++ % 40;
        values[0] = 15;
        values[1] = 30;
        values[26] = static_cast<std::uint16_t>(0x2a0 + 3 * phase);
        values[27] = 0x1f4;
        values[28] = 0x3e8;
        values[30] = static_cast<std::uint16_t>(100 * (phase < 20 ? phase * 2 : (40 - phase) * 2) + 37);
        values[31] = 1;
    }
    return PeerReply::Of(RtuReadReply(r.unit, values));
}

class ConsoleScreens : public ConsoleTest {
protected:
    ConsoleScreens() {
        // Lay the dialog out with the font the renderer uses, as the application does.
        backend.SetUnits(qt::MeasureBaseUnits(resources::DialogTemplateById(CDektaDlg::kTemplate)));
        WriteSettings({{"PortName", peer.Path()}, {"BaudRate", "9600"}, {"NumberDevice", "1"}, {"TypeConnect", "1"}});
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

    std::atomic<int> reads = 0, readsAtScroll = 0;
    ScriptedRtuPeer peer{[this](const Bytes& request) { return Unit(request, reads); }};
};

TEST_F(ConsoleScreens, PollingWithGraphHistory) {
    backend.OnOpen(CDektaDlg::kTemplate,
                   {Save("sensor-console-stopped.png"), script::Menu(dekta::kStart),
                    script::WaitUntil([](ui::Dialog& d) { return static_cast<CDektaDlg&>(d).GraphFull() != 0; },
                                      std::chrono::seconds(30)),
                    Save("sensor-console-polling.png"),
                    script::Scroll(dekta::kGraphScrollBar, ui::ScrollRequest::ThumbTrack, 200),
                    script::Do([this](ui::Dialog&) { readsAtScroll = reads.load(); }),
                    script::WaitUntil([this](ui::Dialog&) { return reads >= readsAtScroll + 2; }),
                    Save("sensor-console-scrolled.png"), script::Menu(dekta::kStop),
                    Save("sensor-console-port-closed.png"), script::Menu(dekta::kExit)});
    CDektaDlg console;
    console.RunModal();
}

}  // namespace
}  // namespace kalvio::test
