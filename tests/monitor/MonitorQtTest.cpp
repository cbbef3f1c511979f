// The traffic monitor in a Qt window: frames of a read shown decoded, the newest in
// view; the picture goes to the build tree (screens/monitor.png) to be looked at.
#include <gmock/gmock.h>

#include <QDir>
#include <QTest>
#include <QTreeView>

#include "QtDriver.h"
#include "QtUser.h"
#include "link/TrafficTap.h"
#include "monitor/TrafficMonitor.h"
#include "resources/Resources.h"
#include "resources/ids/TrafficMonitorIds.h"
#include "ui/qt/Snapshot.h"

namespace kalvio::test {
namespace {

namespace id = ids::traffic_monitor;

TEST(MonitorInQt, ShowsEachFrameDecodedWithTheNewestInView) {
    resources::InstallResources();
    qt::QtBackend backend;
    monitor::CTrafficMonitor dialog;
    std::string lastShown;
    // This function runs while RunModal below holds the window open, and closes it through
    // EndDialog. What is checked afterwards has to be copied out first, as lastShown is.
    WhenOpen(backend, [&](qt::DialogWindow& window) {
        const std::uint8_t request[] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x02, 0xC4, 0x0B};
        // The two values are 0x000B and 0x000C, the 11 and 12 expected in the last row.
        const std::uint8_t reply[] = {0x01, 0x03, 0x04, 0x00, 0x0B, 0x00, 0x0C, 0x8B, 0xF4};
        for (int n = 0; n < 50; ++n) {
            link::Traffic().Record(link::TrafficFrame::Direction::Sent, link::TrafficFrame::Transport::Rtu, request,
                                   sizeof request);
            link::Traffic().Record(link::TrafficFrame::Direction::Received, link::TrafficFrame::Transport::Rtu, reply,
                                   sizeof reply);
        }
        // 50 requests and 50 replies make 100 rows. They appear when the window refreshes, not
        // when they are recorded, so the test waits for them before it looks at row 99, whose
        // column 4 is the decoded text.
        EXPECT_TRUE(ServeUntil([&] { return dialog.RowCount(id::kList) == 100; }));
        Settle();
        auto* list = WidgetOf<QTreeView>(window, id::kList);
        ASSERT_TRUE(list);
        const QModelIndex last = list->model()->index(99, 4);
        EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(last))) << "the newest frame in view";
        lastShown = last.data().toString().toStdString();
        dialog.EndDialog(ui::kIdCancel);
    });
    dialog.RunModal();
    // mkpath also succeeds when the folder is there already; saving a picture does not create one.
    EXPECT_TRUE(QDir().mkpath(KALVIO_SCREENS_DIR));
    EXPECT_TRUE(qt::RenderDialog(dialog).save(QDir(KALVIO_SCREENS_DIR).filePath("monitor.png")));
    EXPECT_EQ(lastShown, "адрес 1, функция 3, значения 11 12");
}

}  // namespace
}  // namespace kalvio::test
