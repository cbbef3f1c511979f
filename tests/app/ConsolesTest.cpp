// The consoles behind the device-type choice, with the shell's Help and About in their menus.
#include <gtest/gtest.h>

#include "app/Consoles.h"
#include "app/Help.h"
#include "indicator/IndicatorDialogs.h"
#include "link/UnitModes.h"
#include "sensor/SensorPolling.h"
#include "sensor/ServiceDialogs.h"
#include "platform/ui/ScriptedBackend.h"
#include "resources/Resources.h"
#include "RecordingOpener.h"
#include "resources/ids/AdcWizardIds.h"
#include "resources/ids/DacCalibrationIds.h"
#include "resources/ids/DacCurrentTestIds.h"
#include "resources/ids/DiscreteOutputTestIds.h"
#include "resources/ids/DacPercentTestIds.h"
#include "resources/ids/DefaultSettingsIds.h"
#include "resources/ids/LineScanIds.h"
#include "resources/ids/ThresholdsIds.h"
#include "resources/ids/TrafficMonitorIds.h"

namespace kalvio::test {

using namespace app;
namespace {

namespace script = ui::script;

TEST(Consoles, SensorChoiceRunsTheDirectSensorConsoleWithHelpAndAbout) {
    resources::InstallResources();
    ui::ScriptedBackend backend;
    RecordingOpener opener(true);
    bool startEnabled = false;
    backend.OnOpen(129, {script::Click(1002), script::Click(1000)});
    backend.OnOpen(130, {script::Do([&](ui::Dialog& d) { startEnabled = d.IsMenuItemEnabled(32796); }),
                         script::Menu(32807), script::Menu(32806), script::Menu(32803)});
    backend.OnOpen(100, {script::Click(1)});

    EXPECT_EQ(CKalvioApp(AvailableConsoles()).InitInstance(), 0);

    EXPECT_EQ(backend.Opened(), (std::vector<int>{129, 130, 100}));
    EXPECT_TRUE(startEnabled) << "a direct console opens stopped, ready to start";
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0].filename(), kHelpGuide);
    EXPECT_TRUE(backend.MessageTexts().empty());
    EXPECT_TRUE(backend.Errors().empty());
}

TEST(Consoles, IndicatorChoiceRunsTheIndicatorConsoleWithHelp) {
    resources::InstallResources();
    ui::ScriptedBackend backend;
    RecordingOpener opener(true);
    backend.OnOpen(129, {script::Click(1003), script::Click(1000)});
    backend.OnOpen(102, {script::Menu(32804), script::Menu(32774)});

    EXPECT_EQ(CKalvioApp(AvailableConsoles()).InitInstance(), 0);

    EXPECT_EQ(backend.Opened(), (std::vector<int>{129, 102}));
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0].filename(), kHelpGuide);
    EXPECT_TRUE(backend.MessageTexts().empty());
    EXPECT_TRUE(backend.Errors().empty());
}

// The sensor console's service commands open the service dialogs; with no link they
// send nothing.
TEST(Consoles, SensorServiceCommandsOpenTheServiceDialogs) {
    resources::InstallResources();
    ui::ScriptedBackend backend;
    const sensor::SensorServiceDialogs services = SensorConsoleDialogs();
    backend.OnOpen(ids::thresholds::kTemplate, {script::Escape()});
    backend.OnOpen(ids::discrete_output_test::kTemplate, {script::Click(ids::discrete_output_test::kExit)});
    backend.OnOpen(ids::dac_current_test::kTemplate, {script::Escape()});
    backend.OnOpen(ids::dac_percent_test::kTemplate, {script::Escape()});
    backend.OnOpen(ids::dac_calibration::kTemplate, {script::Escape()});
    backend.OnOpen(ids::adc_wizard::kTemplate, {script::Escape()});
    sensor::SensorPolling polling(link::kDirectMode, [](const sensor::PollEvent&) {});
    services.thresholds(nullptr);
    services.outputTest(nullptr, link::kDirectMode);
    services.dacCurrentTest(nullptr);
    services.dacPercentTest(nullptr);
    services.dacCalibration(nullptr);
    services.adcCalibration(nullptr, polling);
    EXPECT_EQ(backend.Opened(), (std::vector<int>{ids::thresholds::kTemplate, ids::discrete_output_test::kTemplate,
                                                  ids::dac_current_test::kTemplate, ids::dac_percent_test::kTemplate,
                                                  ids::dac_calibration::kTemplate, ids::adc_wizard::kTemplate}));
    EXPECT_TRUE(backend.MessageTexts().empty());
    EXPECT_TRUE(backend.Errors().empty());
}

// "Монитор обмена" and "Поиск устройств..." in either console's menu open their windows.
TEST(Consoles, BothConsolesOpenTheTrafficMonitorAndTheLineScan) {
    resources::InstallResources();
    const std::pair<int, int> commandAndTemplate[] = {
        {ids::traffic_monitor::kOpenCommand, ids::traffic_monitor::kTemplate},
        {ids::line_scan::kOpenCommand, ids::line_scan::kTemplate}};
    for (const auto& [command, window] : commandAndTemplate) {
        ui::ScriptedBackend backend;
        backend.OnOpen(129, {script::Click(1002), script::Click(1000)});
        backend.OnOpen(130, {script::Menu(command), script::Menu(32803)});
        backend.OnOpen(window, {script::Click(ui::kIdCancel)});
        EXPECT_EQ(CKalvioApp(AvailableConsoles()).InitInstance(), 0);
        backend.OnOpen(129, {script::Click(1003), script::Click(1000)});
        backend.OnOpen(102, {script::Menu(command), script::Menu(32774)});
        backend.OnOpen(window, {script::Click(ui::kIdCancel)});
        EXPECT_EQ(CKalvioApp(AvailableConsoles()).InitInstance(), 0);
        EXPECT_EQ(backend.Opened(), (std::vector<int>{129, 130, window, 129, 102, window})) << window;
        EXPECT_TRUE(backend.MessageTexts().empty()) << window;
        EXPECT_TRUE(backend.Errors().empty()) << window;
    }
}

// The indicator console's "Настройки по умолчанию" opens the defaults dialog; with no
// link "Принять" sends nothing and asks for no reconnection.
TEST(Consoles, IndicatorDefaultsCommandOpensTheDefaultsDialog) {
    resources::InstallResources();
    ui::ScriptedBackend backend;
    const indicator::IndicatorDialogs dialogs = IndicatorConsoleDialogs();
    ASSERT_TRUE(dialogs.defaults);
    backend.OnOpen(ids::default_settings::kTemplate, {script::Click(ids::default_settings::kAccept)});
    EXPECT_EQ(dialogs.defaults(nullptr), 0);
    EXPECT_EQ(backend.Opened(), std::vector<int>{ids::default_settings::kTemplate});
    EXPECT_TRUE(backend.MessageTexts().empty());
    EXPECT_TRUE(backend.Errors().empty());
}

}  // namespace
}  // namespace kalvio::test
