// "Тренды" through Qt: a user types a day, shows it, zooms and double-clicks the plot with
// real input. The picture of the window goes to the build tree (screens/).
#include <gmock/gmock.h>

#include <QComboBox>
#include <QDir>
#include <QTreeWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "QtDriver.h"
#include "QtUser.h"
#include "TrendDay.h"
#include "ui/qt/Snapshot.h"
#include "resources/Resources.h"
#include "resources/ids/TrendsIds.h"
#include "trendview/TrendsDlg.h"

namespace kalvio::test {
namespace {

namespace id = ids::trends_window;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Runs `action` on the window thread once the window has read its first day: the read
// runs while the window is served, and an action inside it would wait for itself.
void WhenRead(qt::QtBackend& backend, const ui::Dialog& dialog, std::function<void(qt::DialogWindow&)> action) {
    // The timer belongs to the application because this function returns before the modal loop
    // starts. The handler keeps its own copy of `action` but only references to the backend and
    // dialog, so those two must outlive the wait.
    auto* watch = new QTimer(qApp);
    QObject::connect(watch, &QTimer::timeout, watch, [watch, &backend, &dialog, action] {
        qt::DialogWindow* top = backend.TopWindow();
        // rfind with position 0 is a "starts with" test. An empty status means nothing has been
        // read yet, and one that starts with kReading means the read is still going on.
        if (!top || dialog.Text(id::kStatus).empty() ||
            dialog.Text(id::kStatus).rfind(trendview::CTrendsDlg::kReading, 0) == 0)
            return;
        // Stopped before the action runs: the action serves events itself, and a live timer would
        // start it a second time inside the first. The timer is deleted later because this is its
        // own handler.
        watch->stop();
        watch->deleteLater();
        action(*top);
    });
    // Ticks arrive only once an event loop runs, so calling this ahead of RunModal is enough.
    watch->start(10);
}

class TrendsInQt : public ::testing::Test, protected ReadingsFolder {
protected:
    // The ReadingsFolder base is built first, so `folder` can already be used here, and both files
    // are in place before a test makes its dialog.
    TrendsInQt() {
        resources::InstallResources();
        WriteTrendDay(folder);
    }
};

// The user's whole session runs in the callback while RunModal blocks below; the values it copies
// out are checked after the window has closed.
TEST_F(TrendsInQt, AUserShowsADayZoomsAndReadsTheCursor) {
    qt::QtBackend backend;
    BoxAnswerer answerer;
    trendview::CTrendsDlg dialog(folder);
    std::string status, cursor;
    int page = 0;
    WhenRead(backend, dialog, [&](qt::DialogWindow& window) {
        auto* from = WidgetOf<QLineEdit>(window, id::kFrom);
        auto* to = WidgetOf<QLineEdit>(window, id::kTo);
        auto* show = WidgetOf<QPushButton>(window, id::kShow);
        auto* zoomIn = WidgetOf<QPushButton>(window, id::kZoomIn);
        ASSERT_TRUE(from && to && show && zoomIn);
        window.activateWindow();
        // Typed keys go to the active window, so the typing waits for activation.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, 2000));
        Settle();
        ClickAndType(from, kTrendDay);
        ClickAndType(to, kTrendDay);
        QTest::mouseClick(show, Qt::LeftButton);
        EXPECT_TRUE(ServeUntil([&] { return dialog.Text(id::kStatus).rfind("Приборов: 2", 0) == 0; }));
        status = dialog.Text(id::kStatus);
        QTest::mouseClick(zoomIn, Qt::LeftButton);
        // The scroll page is the width of the view in seconds, and one zoom halves it from 24
        // hours to 12.
        EXPECT_TRUE(ServeUntil([&] { return dialog.GetScrollInfo(id::kScroll).page == 12 * 3600; }));
        // Kept now, because the next click widens the view again.
        page = dialog.GetScrollInfo(id::kScroll).page;
        // Back to the whole day first: in the zoomed view, 06:00 to 18:00, a quarter of the width
        // would be 09:00 instead of 06:00.
        QTest::mouseClick(WidgetOf<QPushButton>(window, id::kWholePeriod), Qt::LeftButton);
        EXPECT_TRUE(ServeUntil([&] { return dialog.GetScrollInfo(id::kScroll).page == 24 * 3600; }));
        // A quarter into the day, 06:00: the plot passes the click on to the window.
        const ui::Rect plot = dialog.ControlRect(id::kPlot);
        QTest::mouseDClick(window.ClientArea(), Qt::LeftButton, {},
                           QPoint(plot.left + plot.Width() / 4, plot.top + plot.Height() / 2));
        EXPECT_TRUE(ServeUntil([&] { return dialog.Text(id::kCursor).rfind("15.12.2026", 0) == 0; }));
        cursor = dialog.Text(id::kCursor);
        // Lets RunModal return, so it has to come after everything that needs the open window.
        dialog.EndDialog(ui::kIdCancel);
    });
    dialog.RunModal();
    // Drawn once it has ended: a picture taken while it runs would take its updates.
    EXPECT_TRUE(QDir().mkpath(KALVIO_SCREENS_DIR));
    EXPECT_TRUE(qt::RenderDialog(dialog).save(QDir(KALVIO_SCREENS_DIR).filePath("trends.png")));
    EXPECT_THAT(status, StartsWith("Приборов: 2; показаний: "));
    EXPECT_EQ(page, 12 * 3600);
    EXPECT_THAT(cursor, StartsWith("15.12.2026 0"));  // 05:59 or 06:00, as the pixel falls
    EXPECT_THAT(cursor, HasSubstr("пороги 20.0 и 40.0"));
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(answerer.texts.empty()) << answerer.texts.front();
}

TEST_F(TrendsInQt, AUserPicksTwoOfThreeUnitsToDrawTogetherAndTakesOneOff) {
    const std::string third = std::string(kSensorStem) + "-7";
    {
        // The inner block closes the stream, so the row is on disk before the window reads the
        // folder. One reading is enough for the unit to count.
        std::ofstream out(folder / (third + "-" + kTrendDay + ".csv"), std::ios::binary);
        out << csv::text::kByteOrderMark << readings::rows::SensorHeader();
        out << SensorLine(MoscowTime(2026, 12, 15, 3, 0, 0), 25);
    }
    qt::QtBackend backend;
    BoxAnswerer answerer;
    trendview::CTrendsDlg dialog(folder);
    std::string together, legend, alone;
    std::vector<std::string> listed;
    WhenRead(backend, dialog, [&](qt::DialogWindow& window) {
        auto* unit = WidgetOf<QComboBox>(window, id::kUnit);
        auto* add = WidgetOf<QPushButton>(window, id::kAdd);
        auto* remove = WidgetOf<QPushButton>(window, id::kRemove);
        auto* chosen = WidgetOf<QTreeWidget>(window, id::kChosen);
        ASSERT_TRUE(unit && add && remove && chosen);
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, 2000));
        Settle();
        ClickAndType(WidgetOf<QLineEdit>(window, id::kFrom), kTrendDay);
        ClickAndType(WidgetOf<QLineEdit>(window, id::kTo), kTrendDay);
        QTest::mouseClick(WidgetOf<QPushButton>(window, id::kShow), Qt::LeftButton);
        EXPECT_TRUE(ServeUntil([&] { return dialog.Text(id::kStatus).rfind("Приборов: 3", 0) == 0; }));
        // Nothing has been added to the list yet, so there is nothing to take off.
        EXPECT_FALSE(remove->isEnabled());
        for (const std::string& picked : {third, std::string(kIndicatorUnit)}) {
            EXPECT_TRUE(ClickAndPick(unit, picked)) << picked;
            QTest::mouseClick(add, Qt::LeftButton);
        }
        // The chosen units replace the full set: the count goes from 3 to 1 with the first add and
        // to 2 with the second. Waiting for 2 therefore means both were taken.
        EXPECT_TRUE(ServeUntil([&] { return dialog.Text(id::kStatus).rfind("Приборов: 2", 0) == 0; }));
        // Status, legend and rows are copied before the removal below changes them.
        together = dialog.Text(id::kStatus);
        legend = dialog.Text(id::kLegend);
        for (int r = 0; r < chosen->topLevelItemCount(); ++r)
            listed.push_back(chosen->topLevelItem(r)->text(0).toStdString());
        // The first row clicked, then "Убрать".
        ASSERT_GT(chosen->topLevelItemCount(), 0);
        // visualItemRect answers in the viewport's coordinates, so the click goes to the viewport
        // and not to the tree widget.
        const QRect first = chosen->visualItemRect(chosen->topLevelItem(0));
        QTest::mouseClick(chosen->viewport(), Qt::LeftButton, {}, first.center());
        Settle();
        QTest::mouseClick(remove, Qt::LeftButton);
        EXPECT_TRUE(ServeUntil([&] { return dialog.Text(id::kStatus).rfind("Приборов: 1", 0) == 0; }));
        alone = dialog.Text(id::kLegend);
        dialog.EndDialog(ui::kIdCancel);
    });
    dialog.RunModal();
    EXPECT_TRUE(qt::RenderDialog(dialog).save(QDir(KALVIO_SCREENS_DIR).filePath("trends-chosen.png")));
    EXPECT_THAT(together, StartsWith("Приборов: 2; показаний: "));
    EXPECT_EQ(legend, "чёрный - " + third + "; синий - " + kIndicatorUnit);
    EXPECT_THAT(listed, ::testing::ElementsAre(third, kIndicatorUnit));
    // Colours go by place in the list and not by unit: the indicator unit was blue as the second
    // and turns black once it is the only one.
    EXPECT_EQ(alone, std::string("чёрный - ") + kIndicatorUnit);
    EXPECT_TRUE(answerer.texts.empty()) << answerer.texts.front();
}

}  // namespace
}  // namespace kalvio::test
