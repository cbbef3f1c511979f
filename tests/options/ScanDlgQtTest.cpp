// "Поиск устройств" in a real (offscreen) Qt window, driven with real mouse and key
// events against a simulated line; its picture goes to the build tree (screens/).
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>

#include "LinkSettings.h"
#include "QtDriver.h"
#include "QtUser.h"
#include "link/ConnectionSettings.h"
#include "options/ScanDlg.h"
#include "platform/RegistryKey.h"
#include "ui/qt/Snapshot.h"
#include "resources/Resources.h"
#include "resources/ids/LineScanIds.h"
#include "sim/SharedLine.h"

namespace kalvio::test {
namespace {

namespace id = ids::line_scan;

std::optional<std::string> Stored(const char* name) {
    return platform::RegistryKey(link::kSettingsKeyName).Read(name, link::kPortNameChars + 1);
}

// Every cell's text within its column, as the item view lays it out: no "…" in place of words.
void ExpectEveryCellShownWhole(const QTreeWidget& list) {
    const int margin = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
    for (int row = 0; row < list.topLevelItemCount(); ++row)
        for (int column = 1; column < list.columnCount(); ++column) {
            const QString text = list.topLevelItem(row)->text(column);
            EXPECT_LE(list.fontMetrics().horizontalAdvance(text) + margin, list.columnWidth(column))
                << text.toStdString();
        }
}

TEST(ScanDlgInQt, AUserTypesThePortScansStopsPicksAUnitAndUsesIt) {
    resources::InstallResources();
    sim::SharedLine line;
    ASSERT_TRUE(line.Add({sim::Simulator::Kind::Indicator, 14, 9600}));
    ASSERT_TRUE(line.Add({sim::Simulator::Kind::Sensor, 3, 9600}));
    ASSERT_TRUE(line.Add({sim::Simulator::Kind::Sensor, 6, 9600}));
    line.UnitAt(2).Control("fault wrongaddr 8");
    // A Modbus unit whose registers hold neither kind's record.
    ASSERT_TRUE(line.Add({sim::Simulator::Kind::Sensor, 20, 9600}));
    line.UnitAt(3).SetRegister(0, 0);
    line.UnitAt(3).SetRegister(3, 9);
    const std::string path = line.StartPty();
    ASSERT_FALSE(path.empty());
    WriteSettings({{"PortName", "COM1"}, {"BaudRate", "9600"}, {"NumberDevice", "1"}, {"TypeConnect", "2"}});

    qt::QtBackend backend;
    options::CScanDlg dialog(scan::UnitKind::Sensor);
    // The user's steps; the window is closed after them whichever step failed, so a
    // failure is told rather than left waiting for the time-out.
    const auto steps = [&](qt::DialogWindow& window) {
        auto* port = WidgetOf<QLineEdit>(window, id::kPortField);
        auto* start = WidgetOf<QPushButton>(window, id::kStart);
        auto* stop = WidgetOf<QPushButton>(window, id::kStop);
        auto* use = WidgetOf<QPushButton>(window, id::kUse);
        auto* list = WidgetOf<QTreeWidget>(window, id::kList);
        ASSERT_TRUE(port && start && stop && use && list);
        EXPECT_FALSE(stop->isEnabled());
        ClickAndType(port, path);
        QTest::mouseClick(start, Qt::LeftButton);
        // The stored speed first: the three answers come within the first speed's pass.
        EXPECT_TRUE(ServeUntil([&] { return list->topLevelItemCount() >= 4; }));
        ExpectEveryCellShownWhole(*list);
        EXPECT_TRUE(stop->isEnabled());
        EXPECT_FALSE(use->isEnabled());
        const QImage shot = qt::RenderDialog(dialog);
        ASSERT_TRUE(QDir().mkpath(KALVIO_SCREENS_DIR));
        EXPECT_TRUE(shot.save(QDir(KALVIO_SCREENS_DIR).filePath("line-scan.png")));
        QTest::mouseClick(stop, Qt::LeftButton);
        EXPECT_TRUE(ServeUntil([&] { return use->isEnabled(); }));
        Settle();
        QTreeWidgetItem* sensor = list->findItems("3", Qt::MatchExactly, 0).value(0);
        ASSERT_NE(sensor, nullptr);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(sensor).center());
        Settle();
        QTest::mouseClick(use, Qt::LeftButton);
        Settle();
    };
    WhenOpen(backend, [&](qt::DialogWindow& window) {
        steps(window);
        if (!dialog.Ended()) dialog.EndDialog(ui::kIdCancel);
    });
    EXPECT_EQ(dialog.RunModal(), ui::kIdOk);
    EXPECT_EQ(Stored("PortName"), path);
    EXPECT_EQ(Stored("BaudRate"), "9600");
    EXPECT_EQ(Stored("NumberDevice"), "3");
    EXPECT_EQ(Stored("TypeConnect"), "1");
}

}  // namespace
}  // namespace kalvio::test
