// Pictures of the service dialogs as they run against the simulator, rendered offscreen
// by the Qt renderer into the build tree (screens/) for a person to look at. The checks
// only make sure a picture was made.
#include <QDir>
#include <QImage>

#include "UnitFixture.h"
#include "ui/qt/DialogFont.h"
#include "ui/qt/Snapshot.h"
#include "resources/ids/AdcCodesIds.h"
#include "resources/ids/BumpTestIds.h"
#include "service/Bc25Dlg.h"
#include "service/BumpTest.h"
#include "service/CalibDAC.h"
#include "service/InstalLevel.h"
#include "service/StartCalbADC.h"
#include "service/TestDAC.h"
#include "service/TestDacDEKTA05.h"
#include "service/TestDiskOut.h"

namespace kalvio::test {
namespace {

namespace script = ui::script;
using namespace ids;

// The step draws the dialog as it stands when the script reaches it, so its place among the other
// steps decides what the picture shows. The name is captured by value because the step runs later,
// inside RunModal, when the caller's string may be gone.
ui::Step Save(const std::string& name) {
    return script::Do([name](ui::Dialog& d) {
        const QDir dir(KALVIO_SCREENS_DIR);
        // mkpath also succeeds for a directory that already exists, so each step can ask for it
        // without knowing whether it is the first.
        ASSERT_TRUE(QDir().mkpath(dir.path()));
        const QImage shot = qt::RenderDialog(d);
        // A null QImage has width 0, so a rendering that produced nothing fails here.
        EXPECT_GT(shot.width(), 100);
        EXPECT_TRUE(shot.save(dir.filePath(QString::fromStdString(name))));
    });
}

class ServiceScreens : public UnitFixture {
protected:
    ServiceScreens() {
        // Laid out with the font the renderer uses, as the application does; every
        // service dialog has the same font.
        backend.SetUnits(qt::MeasureBaseUnits(resources::DialogTemplateById(adc_wizard::kTemplate)));
    }
    static std::vector<ui::Step> Answer(const std::string& text) {
        return {script::Type(adc_wizard::kAnswerField, text), script::Click(adc_wizard::kApply)};
    }
    // For dialogs that need nothing but the link. The fixture keeps ownership and the dialog only
    // borrows the pointer, so Connect must have run first.
    template <class Dialog>
    void RunWithLink() {
        Dialog dialog;
        dialog.link = link.get();
        dialog.RunModal();
    }
};

// Five scripts are queued for the wizard's template and four for the live codes, and each has to
// meet its window in the order queued. The scripts go in before RunModal, which returns only once
// the wizard is done.
TEST_F(ServiceScreens, AdcCalibrationAtEachStep) {
    Connect(kDirect);
    ASSERT_EQ(simulator->Control("concentration 10"), "ok");
    // The first window takes two answers: the count, 4, and then 0 for point 1. Points 2 to 4 each
    // get a script of their own below.
    std::vector<ui::Step> first{Save("adc-wizard-count.png")};
    for (const auto& step : Answer("4")) first.push_back(step);
    first.push_back(Save("adc-wizard-point-1.png"));
    for (const auto& step : Answer("0")) first.push_back(step);
    backend.OnOpen(adc_wizard::kTemplate, first);
    for (int point = 2; point <= 4; ++point) {
        std::vector<ui::Step> window{Save("adc-wizard-point-" + std::to_string(point) + ".png")};
        // The answers are 20, 30 and 40 for points 2, 3 and 4.
        for (const auto& step : Answer(std::to_string(10 * point))) window.push_back(step);
        backend.OnOpen(adc_wizard::kTemplate, window);
    }
    backend.OnOpen(adc_wizard::kTemplate, {Save("adc-wizard-stamp.png"), script::Click(adc_wizard::kExit)});
    // The wait holds the picture back until channel 1 shows something other than "0"; an earlier
    // picture could catch the window before its first reading.
    for (int point = 1; point <= 4; ++point)
        backend.OnOpen(adc_codes::kTemplate,
                       {script::WaitUntil([](ui::Dialog& d) { return d.Text(adc_codes::kChannel1Dec) != "0"; }),
                        Save("adc-live-codes-" + std::to_string(point) + ".png"), script::Click(adc_codes::kApply)});
    service::CStartCalbADC wizard;
    wizard.link = link.get();
    wizard.RunModal();
}

TEST_F(ServiceScreens, DacCalibrationInBothStages) {
    Connect(kNewUnit);
    // Both stages share one window: applying 6500 leads to the second picture, and Escape then
    // leaves without a second code being entered.
    backend.OnOpen(dac_calibration::kTemplate,
                   {Save("dac-calibration-4mA.png"), script::Type(dac_calibration::kCodeField, "6500"),
                    script::Click(dac_calibration::kApply), Save("dac-calibration-20mA.png"), script::Escape()});
    RunWithLink<service::CCalibDAC>();
}

TEST_F(ServiceScreens, ThresholdsAndOutputTests) {
    Connect(kNewUnit);
    backend.OnOpen(thresholds::kTemplate,
                   {script::Type(thresholds::kThreshold1Field, "20"), script::Type(thresholds::kThreshold2Field, "40"),
                    Save("thresholds.png"), script::Escape()});
    RunWithLink<service::CInstalLevel>();
    backend.OnOpen(dac_percent_test::kTemplate,
                   {script::Click(dac_percent_test::kTest), script::WaitUntil([](ui::Dialog& d) {
                        // The condition also drives the dialog: each time it is asked, it delivers
                        // the read timer by hand, but only while the dialog has that timer
                        // running.
                        if (d.TimerActive(service::CTestDAC::kReadTimer)) d.DeliverTimer(service::CTestDAC::kReadTimer);
                        return d.Text(dac_percent_test::kPercent) != "0";
                    }),
                    Save("dac-percent-test.png"), script::Click(dac_percent_test::kExit)});
    RunWithLink<service::CTestDAC>();
    backend.OnOpen(dac_current_test::kTemplate, {script::Type(dac_current_test::kCurrentField, "12"),
                                                 Save("dac-current-test.png"), script::Escape()});
    RunWithLink<service::CTestDacDekta05>();
    backend.OnOpen(discrete_output_test::kTemplate,
                   {Save("discrete-output-test.png"), script::Click(discrete_output_test::kExit)});
    // Built by hand rather than through RunWithLink because this dialog is also given the console
    // mode.
    service::CTestDiskOut outputs;
    outputs.link = link.get();
    outputs.consoleMode = route.mode;
    outputs.RunModal();
}

TEST_F(ServiceScreens, NewUnitAddress) {
    Connect(kSerial800);
    backend.OnOpen(new_unit_address::kTemplate, {script::Type(new_unit_address::kNewAddressField, "26"),
                                                 Save("new-unit-address.png"), script::Escape()});
    service::CBc25Dlg dialog;
    dialog.link = link.get();
    dialog.currentAddress = 25;
    dialog.RunModal();
}

// Fed by hand as a console's polls would feed it, on a clock the script turns: the
// window during the gas and during the purge of a failed test.
TEST_F(ServiceScreens, BumpTest) {
    model::SnapshotFeed feed;
    double now = 0;
    // `at` and `concentration` are captured by value since they are gone when the step runs, while
    // `now` and `feed` are shared with the dialog. The clock and the snapshot are set before the
    // tick, so the tick finds both already new.
    const auto poll = [&](double at, float concentration) {
        return script::Do([&, at, concentration](ui::Dialog& d) {
            now = at;
            model::PollSnapshot s;
            s.threshold1 = 20;
            s.threshold2 = 40;
            s.concentration = concentration;
            feed.Publish(s);
            d.DeliverTimer(service::CBumpTest::kTickTimer);
        });
    };
    // Against thresholds of 20 and 40, the reading 31.5 at 4.5 is past the first only, and 44.1 at
    // 9.2 is past both. By 61 it is 44.4, still short of the 50 typed as the gas, and the purge
    // picture is taken.
    backend.OnOpen(bump_test::kTemplate,
                   {poll(0, 0), Save("bump-test-ready.png"), script::Type(bump_test::kGas, "50"),
                    script::Click(bump_test::kStart), poll(4.5, 31.5), poll(9.2, 44.1), Save("bump-test-gas.png"),
                    poll(61, 44.4), Save("bump-test-purge.png"), script::Escape()});
    service::CBumpTest dialog(feed);
    // The clock reads `now` by reference, so it moves only when a poll step sets it.
    dialog.clock = [&] { return now; };
    dialog.RunModal();
}

}  // namespace
}  // namespace kalvio::test
