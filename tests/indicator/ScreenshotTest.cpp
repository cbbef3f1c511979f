// Pictures of the indicator console for a person to look at: live cells in every lamp
// colour, a unit's state dialog and the configuration wizard, rendered offscreen by the
// Qt renderer into the build tree (screens/) while the console polls the simulator. The
// checks only make sure a picture was made.
#include <QDir>
#include <QImage>

#include "IndicatorFixture.h"
#include "indicator/ConfCreateID.h"
#include "indicator/SurveyDlg.h"
#include "ui/qt/DialogFont.h"
#include "ui/qt/Snapshot.h"
#include "resources/ids/UnitCountIds.h"
#include "resources/ids/UnitIdsIds.h"
#include "resources/ids/SurveyIds.h"
#include "resources/ids/UnitStateIds.h"

namespace kalvio::test {
namespace {

using indicator::CKalvioDlg;
namespace script = ui::script;

class IndicatorScreens : public IndicatorConsoleTest {
protected:
    IndicatorScreens() {
        // Lay the dialogs out with the font the renderer uses, as the application does.
        backend.SetUnits(qt::MeasureBaseUnits(resources::DialogTemplateById(console_ids::kTemplate)));
    }
    static ui::Step Save(const char* name) {
        return script::Do([name](ui::Dialog& d) {
            const QDir dir(KALVIO_SCREENS_DIR);
            ASSERT_TRUE(QDir().mkpath(dir.path()));
            const QImage shot = qt::RenderDialog(d);
            EXPECT_GT(shot.width(), 100);
            EXPECT_TRUE(shot.save(dir.filePath(name)));
        });
    }
};

TEST_F(IndicatorScreens, LiveCellsInEveryLampColour) {
    // 5 below its thresholds, 7 above threshold 1, 9 with a fault bit, 11 unreachable,
    // and a new unit found at 25; the cells behind them stay grey.
    Serve({5, 7, 9, 11}, false);
    for (const char* command : {"unit 5 concentration 13.57", "unit 7 concentration 27.5", "unit 9 state 16",
                                "unit 9 concentration 0.05", "unit 11 unplug", "scan"})
        ASSERT_EQ(unit->Control(command).rfind("ok", 0), 0u) << command;
    backend.OnOpen(console_ids::kTemplate,
                   {Save("indicator-console-stopped.png"), script::Menu(console_ids::kStart), WaitForCycles(),
                    Save("indicator-console-polling.png"), script::DoubleClickControl(console_ids::Cell(2).lamp),
                    script::DoubleClickControl(console_ids::Cell(3).lamp), script::Menu(console_ids::kConfigure),
                    script::Menu(console_ids::kExit)});
    backend.OnOpen(kalvio::ids::unit_state::kTemplate,
                   {Save("indicator-state-fault-bit.png"), script::Click(ui::kIdOk)});
    backend.OnOpen(kalvio::ids::unit_state::kTemplate,
                   {Save("indicator-state-link-lost.png"), script::Click(ui::kIdOk)});
    backend.OnOpen(kalvio::ids::unit_count::kTemplate,
                   {script::Type(kalvio::ids::unit_count::kCountField, "5"), Save("indicator-wizard-count.png"),
                    script::Click(kalvio::ids::unit_count::kApply), script::Click(ui::kIdCancel)});
    backend.OnOpen(kalvio::ids::unit_ids::kTemplate,
                   {script::Type(indicator::CConfCreateID::kFirstField, "5"),
                    script::Type(indicator::CConfCreateID::kFirstField + 1, "7"), Save("indicator-wizard-ids.png"),
                    script::Click(kalvio::ids::unit_ids::kExit)});
    CKalvioDlg().RunModal();
}

// The survey of 20 units: one in alarm, one with a fault, one never calibrated, one the
// indicator unit lost, and a tag.
TEST_F(IndicatorScreens, SurveyOfTwentyUnits) {
    std::vector<int> ids;
    for (int id = 1; id <= 20; ++id) ids.push_back(id);
    Serve(ids, false);
    for (const char* command : {"unit 3 concentration 27.5", "unit 5 state 16", "unit 8 set 19 0", "unit 11 unplug",
                                "unit 2 concentration 1.25", "scan"})
        ASSERT_EQ(unit->Control(command).rfind("ok", 0), 0u) << command;
    indicator::IndicatorDialogs dialogs;
    dialogs.survey = [](console::ConsoleSession& session, indicator::IndicatorPolling& polling,
                        const indicator::SurveyPlan& plan) {
        journal::UnitTags().Set(session.WhereOf(1).line, session.WhereOf(1).unit, "Насосная 2, датчик 1");
        indicator::CSurveyDlg(session, polling, plan, "1.1.4").RunModal();
    };
    backend.OnOpen(console_ids::kTemplate,
                   {script::Menu(console_ids::kStart), WaitForCycles(), script::Menu(kalvio::ids::survey::kOpenCommand),
                    script::Menu(console_ids::kExit)});
    backend.OnOpen(kalvio::ids::survey::kTemplate,
                   {script::WaitUntil([](ui::Dialog& d) { return d.IsEnabled(kalvio::ids::survey::kStart); }),
                    Save("indicator-survey.png"), script::Click(ui::kIdCancel)});
    CKalvioDlg(dialogs).RunModal();
}

// Watch mode on an indicator unit that fell silent: every cell greyed, the link line
// under the panel.
TEST_F(IndicatorScreens, WatchModeWithStaleValues) {
    Serve({5, 7, 9, 11}, false);
    WriteSettings({{"WatchMode", "1"}});
    ASSERT_EQ(unit->Control("unit 5 concentration 13.57").rfind("ok", 0), 0u);
    const auto lineHas = [](const char* text) {
        return script::WaitUntil(
            [text](ui::Dialog& d) { return d.Text(console_ids::kLinkLine).find(text) != std::string::npos; });
    };
    backend.OnOpen(console_ids::kTemplate,
                   {script::Menu(console_ids::kStart), WaitForCycles(), lineHas("связь есть"),
                    script::Do([this](ui::Dialog&) { ASSERT_EQ(unit->Control("fault silent").rfind("ok", 0), 0u); }),
                    lineHas("устарели"), Save("indicator-console-watch-stale.png"), script::Menu(console_ids::kExit)});
    CKalvioDlg().RunModal();
    EXPECT_TRUE(backend.MessageTexts().empty());
}

}  // namespace
}  // namespace kalvio::test
