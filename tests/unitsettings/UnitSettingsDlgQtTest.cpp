// "Настройки из файла" in a real Qt window: a user reads the differences, clicks the write
// button once and confirms; the simulated unit takes the block. The window's picture goes
// to the build tree (screens/unit-settings.png).
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "LinkSettings.h"
#include "QtDriver.h"
#include "QtUser.h"
#include "RecordingRecorder.h"
#include "SimTraffic.h"
#include "model/IndicatorMap.h"
#include "resources/Resources.h"
#include "resources/ids/UnitSettingsIds.h"
#include "settingsview/UnitSettingsDlg.h"
#include "ui/qt/DialogWindow.h"
#include "ui/qt/QtBackend.h"
#include "ui/qt/Snapshot.h"
#include "unitsettings/UnitReading.h"

namespace kalvio::test {
namespace {

using namespace unitsettings;
namespace id = ids::unit_settings;

TEST(UnitSettingsInQt, AUserConfirmsOnceAndTheUnitTakesTheBlock) {
    resources::InstallResources();
    SimulatedUnit simulated;
    simulated.Serve(sim::Simulator::Indicator({5, 7, 9}));
    const auto found = ReadUnitSettings(*simulated.link, UnitKind::Indicator);
    ASSERT_TRUE(found);
    UnitSettings file = *found;
    for (Field& f : file.fields)
        if (f.key == "line_baud") f.value = "19200";
    file.fields.push_back({"mask", "255.255.255.0"});
    file.fields.push_back({"gateway", "10.0.0.1"});

    qt::QtBackend backend;
    BoxAnswerer answerer;
    RecordingRecorder recorder;
    settingsview::CUnitSettingsDlg dialog(simulated.link.get(), *found, file, "bi-pump-station.kalvio.txt");
    dialog.record = &recorder;
    int rows = 0;
    auto* watch = new QTimer(qApp);
    QObject::connect(watch, &QTimer::timeout, watch, [&, watch] {
        qt::DialogWindow* window = backend.TopWindow();
        if (!window || window->Model().RowCount(id::kList) == 0) return;
        watch->stop();
        watch->deleteLater();
        rows = window->Model().RowCount(id::kList);
        auto* write = WidgetOf<QPushButton>(*window, id::kWrite);
        ASSERT_TRUE(write);
        Settle();
        QTest::mouseClick(write, Qt::LeftButton);
    });
    watch->start(10);
    dialog.RunModal();

    // Drawn once it has ended: a picture taken while it runs would take its updates.
    ASSERT_TRUE(QDir().mkpath(KALVIO_SCREENS_DIR));
    EXPECT_TRUE(qt::RenderDialog(dialog).save(QDir(KALVIO_SCREENS_DIR).filePath("unit-settings.png")));
    EXPECT_EQ(rows, 3);  // the lower line's speed, the mask and the gateway
    EXPECT_EQ(dialog.Outcome().taken, (std::vector<Block>{Block::LowerLine, Block::Network}));
    EXPECT_EQ(simulated.unit->Register(model::indicator::kWordLineBaud), 4);
    EXPECT_EQ(recorder.Entries().size(), 2u);
    // The question first; the notice after it may open where the question's box stood.
    ASSERT_FALSE(answerer.texts.empty());
    EXPECT_EQ(answerer.texts[0], std::string(settingsview::CUnitSettingsDlg::kConfirm) +
                                     "опции сети нижнего уровня, маска подсети и шлюз?");
}

}  // namespace
}  // namespace kalvio::test
