// The demo's night as "События" and "Тренды" show it in Qt windows: the events listed,
// the night's curve drawn across midnight; the pictures go to the build tree (screens/),
// demo-events.png and demo-trends.png, to be looked at.
#include <gmock/gmock.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include "Night.h"
#include "QtDriver.h"
#include "QtUser.h"
#include "ReadingsFolder.h"
#include "csv/CsvText.h"
#include "journalview/EventsDlg.h"
#include "resources/Resources.h"
#include "resources/ids/EventLogIds.h"
#include "resources/ids/TrendsIds.h"
#include "trendview/TrendsDlg.h"
#include "ui/qt/Snapshot.h"

namespace kalvio::test {
namespace {

using ::testing::StartsWith;

class DemoNightInQt : public ReadingsFolderTest {
protected:
    DemoNightInQt() { resources::InstallResources(); }
    // Runs `dialog`, and once `done` holds for it (checked on the window thread between
    // its reads, never inside one, which an action would wait for), `act` on it; then
    // draws it to `picture`.
    static void ShowWhen(qt::QtBackend& backend, ui::Dialog& dialog, const std::function<bool()>& done,
                         const std::function<void(qt::DialogWindow&)>& act, const char* picture) {
        auto* watch = new QTimer(qApp);
        QObject::connect(watch, &QTimer::timeout, watch, [watch, &backend, &dialog, done, act] {
            qt::DialogWindow* top = backend.TopWindow();
            if (!top || !done()) return;
            watch->stop();
            watch->deleteLater();
            if (act) act(*top);
            dialog.EndDialog(ui::kIdCancel);
        });
        watch->start(10);
        dialog.RunModal();
        EXPECT_TRUE(QDir().mkpath(KALVIO_SCREENS_DIR));
        EXPECT_TRUE(qt::RenderDialog(dialog).save(QDir(KALVIO_SCREENS_DIR).filePath(picture)));
    }
};

TEST_F(DemoNightInQt, EventsAndTrendsShowTheNight) {
    const auto end = std::chrono::system_clock::now();
    const events::EventLog log(folder / "events");
    ASSERT_EQ(demo::WriteNight(folder / "readings", log, end), 0);
    qt::QtBackend backend;
    BoxAnswerer answerer;

    journalview::CEventsDlg events(log);
    ShowWhen(
        backend, events,
        [&] { return events.Text(ids::event_log::kStatus).rfind(journalview::CEventsDlg::kShownOf, 0) == 0; }, {},
        "demo-events.png");
    EXPECT_GT(events.RowCount(ids::event_log::kList), 10);

    namespace id = ids::trends_window;
    trendview::CTrendsDlg trends(folder / "readings");
    const auto read = [&] {
        const std::string status = trends.Text(id::kStatus);
        return !status.empty() && status.rfind(trendview::CTrendsDlg::kReading, 0) != 0;
    };
    std::string status;
    ShowWhen(
        backend, trends, read,
        [&](qt::DialogWindow& window) {
            ClickAndType(WidgetOf<QLineEdit>(window, id::kFrom), csv::text::DayStamp(end - std::chrono::hours(12)));
            ClickAndType(WidgetOf<QLineEdit>(window, id::kTo), csv::text::DayStamp(end));
            QTest::mouseClick(WidgetOf<QPushButton>(window, id::kShow), Qt::LeftButton);
            EXPECT_TRUE(ServeUntil([&] { return trends.Text(id::kStatus).rfind("Приборов: 1", 0) == 0; }));
            status = trends.Text(id::kStatus);
        },
        "demo-trends.png");
    EXPECT_THAT(status, StartsWith("Приборов: 1; показаний: " + std::to_string(12 * 360 - 180)));
    EXPECT_TRUE(answerer.texts.empty()) << answerer.texts.front();
}

}  // namespace
}  // namespace kalvio::test
