// The consoles behind the device-type choice, with the shell's Help and About in their menus.
#include <gtest/gtest.h>

#include "app/Consoles.h"
#include "app/Help.h"
#include "app/ServiceRecord.h"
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
#include "resources/ids/EthernetOptionsIds.h"
#include "resources/ids/LineScanIds.h"
#include "resources/ids/NewUnitAddressIds.h"
#include "resources/ids/RegisterReaderIds.h"
#include "resources/ids/SerialOptionsIds.h"
#include "resources/ids/ServiceJournalIds.h"
#include "resources/ids/ThresholdsIds.h"
#include "resources/ids/TrafficMonitorIds.h"
#include "options/Options.h"
#include "options/OptionsDefault.h"
#include "options/OptionsEthernet.h"
#include "registers/ReadRegister.h"
#include "service/Bc25Dlg.h"
#include "service/CalibDAC.h"
#include "service/InstalLevel.h"
#include "service/StartCalbADC.h"
#include "service/TestDiskOut.h"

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

// "Монитор обмена", "Поиск устройств..." and "Журнал работ..." in either console's menu
// open their windows.
TEST(Consoles, BothConsolesOpenTheTrafficMonitorTheLineScanAndTheServiceRecord) {
    resources::InstallResources();
    const std::pair<int, int> commandAndTemplate[] = {
        {ids::traffic_monitor::kOpenCommand, ids::traffic_monitor::kTemplate},
        {ids::line_scan::kOpenCommand, ids::line_scan::kTemplate},
        {ids::service_journal::kOpenCommand, ids::service_journal::kTemplate}};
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

// The recorder a dialog was handed, read while it is open.
template <class DialogClass>
ui::Step NoteRecorder(std::vector<const journal::Recorder*>& seen) {
    return script::Do([&seen](ui::Dialog& d) { seen.push_back(dynamic_cast<DialogClass&>(d).record); });
}

// Every dialog that changes a unit, from either console's table, writes to the one
// service record the window shows.
TEST(Consoles, BothConsolesHandTheOneRecorderToEveryDialogThatChangesAUnit) {
    resources::InstallResources();
    ui::ScriptedBackend backend;
    std::vector<const journal::Recorder*> seen;
    const auto close = [](int id) { return id == ui::kIdCancel ? script::Escape() : script::Click(id); };
    const sensor::SensorServiceDialogs sensorTable = SensorConsoleDialogs();
    const indicator::IndicatorDialogs indicatorTable = IndicatorConsoleDialogs();
    sensor::SensorPolling polling(link::kDirectMode, [](const sensor::PollEvent&) {});
    struct Opening {
        int templateId;
        ui::Step note;
        int closeWith;
        std::function<void()> open;
    };
    std::vector<Opening> openings;
    for (const sensor::SensorServiceDialogs* table : {&sensorTable, &indicatorTable.sensor}) {
        openings.push_back({ids::thresholds::kTemplate, NoteRecorder<service::CInstalLevel>(seen), ui::kIdCancel,
                            [table] { table->thresholds(nullptr); }});
        openings.push_back({ids::adc_wizard::kTemplate, NoteRecorder<service::CStartCalbADC>(seen), ui::kIdCancel,
                            [table, &polling] { table->adcCalibration(nullptr, polling); }});
        openings.push_back({ids::dac_calibration::kTemplate, NoteRecorder<service::CCalibDAC>(seen), ui::kIdCancel,
                            [table] { table->dacCalibration(nullptr); }});
        openings.push_back({ids::discrete_output_test::kTemplate, NoteRecorder<service::CTestDiskOut>(seen),
                            ids::discrete_output_test::kExit,
                            [table] { table->outputTest(nullptr, link::kDirectMode); }});
    }
    for (const console::SharedDialogs* shared : {&sensorTable.shared, &indicatorTable.shared}) {
        openings.push_back({ids::serial_options::kTemplate, NoteRecorder<options::COptions>(seen), ui::kIdCancel,
                            [shared] { shared->serialOptions(nullptr, ids::serial_options::kLowerLineMode); }});
        openings.push_back({ids::register_reader::kTemplate, NoteRecorder<registers::CReadRegister>(seen),
                            ids::register_reader::kExit,
                            [shared] { shared->registerReader(nullptr, link::kDirectMode); }});
    }
    openings.push_back({ids::ethernet_options::kTemplate, NoteRecorder<options::COptionsEthernet>(seen), ui::kIdCancel,
                        [&] { indicatorTable.ethernetOptions(nullptr); }});
    openings.push_back({ids::default_settings::kTemplate, NoteRecorder<options::COptionsDefault>(seen), ui::kIdCancel,
                        [&] { indicatorTable.defaults(nullptr); }});
    openings.push_back({ids::new_unit_address::kTemplate, NoteRecorder<service::CBc25Dlg>(seen), ui::kIdCancel,
                        [&] { indicatorTable.newUnitAddress(nullptr, 25, [](int) { return 0; }); }});
    for (const Opening& o : openings) {
        backend.OnOpen(o.templateId, {o.note, close(o.closeWith)});
        o.open();
    }
    ASSERT_EQ(seen.size(), openings.size());
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], &ServiceRecord()) << "template " << openings[i].templateId;
    EXPECT_TRUE(backend.Errors().empty());
}

}  // namespace
}  // namespace kalvio::test
