// The consoles behind the device-type choice, with the shell's Help and About in their menus.
#include <gtest/gtest.h>

#include "app/Consoles.h"
#include "app/Help.h"
#include "app/ServiceRecord.h"
#include "indicator/IndicatorDialogs.h"
#include "journal/Journal.h"
#include "link/Connect1.h"
#include "link/UnitModes.h"
#include "sensor/SensorPolling.h"
#include "sensor/ServiceDialogs.h"
#include "ui/ScriptedBackend.h"
#include "resources/Resources.h"
#include "RecordingOpener.h"
#include "ScratchSettingsRoot.h"
#include "resources/ids/AdcWizardIds.h"
#include "resources/ids/CalibrationGasIds.h"
#include "resources/ids/DacCalibrationIds.h"
#include "resources/ids/DacCurrentTestIds.h"
#include "resources/ids/DiscreteOutputTestIds.h"
#include "resources/ids/DacPercentTestIds.h"
#include "resources/ids/DefaultSettingsIds.h"
#include "resources/ids/EngineerIds.h"
#include "resources/ids/EthernetOptionsIds.h"
#include "resources/ids/LineScanIds.h"
#include "resources/ids/NewUnitAddressIds.h"
#include "resources/ids/RegisterReaderIds.h"
#include "resources/ids/SerialOptionsIds.h"
#include "resources/ids/ServiceJournalIds.h"
#include "resources/ids/ThresholdsIds.h"
#include "resources/ids/TrafficMonitorIds.h"
#include "options/Engineer.h"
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

// The engineer's name, typed where the tool first asks for it.
std::vector<ui::Step> NameTheEngineer() {
    // The name has to be in the field before OK is clicked. The indicator test below reads this
    // same text back from the stored settings.
    return {script::Type(ids::engineer::kName, "Иванов И. И."), script::Click(ids::engineer::kOk)};
}

// Runs the application from the device choice to the closed console. Clicks 1002 and 1000 in
// window 129 must lead to console 130; the next test swaps 1002 for 1003 and must reach 102
// instead.
TEST(Consoles, SensorChoiceRunsTheDirectSensorConsoleWithHelpAndAbout) {
    resources::InstallResources();
    // No engineer named yet: the tool asks before the first console.
    const ScratchSettingsRoot settings;
    // Scripts are keyed by template ID and registered before InitInstance, because the windows
    // they drive open and close inside that call.
    ui::ScriptedBackend backend;
    // Collects the documents the help command asks for, so the test can count them and check the
    // file name.
    RecordingOpener opener(true);
    // Filled from inside the console's script and checked after the run, when the dialog it was
    // read from is gone.
    bool startEnabled = false;
    backend.OnOpen(129, {script::Click(1002), script::Click(1000)});
    backend.OnOpen(ids::engineer::kTemplate, NameTheEngineer());
    // The state of 32796 is sampled ahead of the menu commands, so it is the state the console
    // opens in. Command 32803 comes last because it closes the console; a step after it would have
    // no window to act on.
    backend.OnOpen(130, {script::Do([&](ui::Dialog& d) { startEnabled = d.IsMenuItemEnabled(32796); }),
                         script::Menu(32807), script::Menu(32806), script::Menu(32803)});
    // Window 100 is opened by one of the console's commands and has to be closed before the
    // console's next step can run.
    backend.OnOpen(100, {script::Click(1)});

    EXPECT_EQ(CKalvioApp(AvailableConsoles()).InitInstance(), 0);

    // The order matters as much as the set: the engineer's name is asked for after the device
    // choice and before the console opens.
    EXPECT_EQ(backend.Opened(), (std::vector<int>{129, ids::engineer::kTemplate, 130, 100}));
    EXPECT_TRUE(startEnabled) << "a direct console opens stopped, ready to start";
    // An assertion, not an expectation: with no document recorded, the index on the next line
    // would be out of range.
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0].filename(), kHelpGuide);
    EXPECT_TRUE(backend.MessageTexts().empty());
    EXPECT_TRUE(backend.Errors().empty());
}

// Takes the same path as the sensor test, but through 1003 to console 102, whose help and exit
// commands have numbers of their own. It also checks that the typed name was stored.
TEST(Consoles, IndicatorChoiceRunsTheIndicatorConsoleWithHelp) {
    resources::InstallResources();
    // No engineer named yet: the tool asks before the first console.
    const ScratchSettingsRoot settings;
    ui::ScriptedBackend backend;
    RecordingOpener opener(true);
    backend.OnOpen(129, {script::Click(1003), script::Click(1000)});
    backend.OnOpen(ids::engineer::kTemplate, NameTheEngineer());
    // Help is asked for first; 32774 then closes the console and lets InitInstance return.
    backend.OnOpen(102, {script::Menu(32804), script::Menu(32774)});

    EXPECT_EQ(CKalvioApp(AvailableConsoles()).InitInstance(), 0);

    EXPECT_EQ(backend.Opened(), (std::vector<int>{129, ids::engineer::kTemplate, 102}));
    // Read back through the options code and not from the dialog, so this proves the name reached
    // the settings, which the scratch root holds for this test.
    EXPECT_EQ(options::StoredEngineer(), "Иванов И. И.");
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
    // The table comes from the application itself, so a command bound to the wrong dialog shows up
    // as a wrong template ID in the list compared at the end.
    const sensor::SensorServiceDialogs services = SensorConsoleDialogs();
    backend.OnOpen(ids::thresholds::kTemplate, {script::Escape()});
    backend.OnOpen(ids::discrete_output_test::kTemplate, {script::Click(ids::discrete_output_test::kExit)});
    backend.OnOpen(ids::dac_current_test::kTemplate, {script::Escape()});
    backend.OnOpen(ids::dac_percent_test::kTemplate, {script::Escape()});
    backend.OnOpen(ids::dac_calibration::kTemplate, {script::Escape()});
    // The calibration call goes through two dialogs. Next in the gas dialog leads on to the
    // wizard, which the following script leaves at once.
    backend.OnOpen(ids::calibration_gas::kTemplate, {script::Click(ids::calibration_gas::kNext)});
    backend.OnOpen(ids::adc_wizard::kTemplate, {script::Escape()});
    // Lend is not called on this session, so the dialogs get a session without a link.
    console::ConsoleSession noLink(link::kDirectMode);
    // The calibration takes a polling object as well as a session. Its events are of no interest
    // here, so the callback drops them.
    sensor::SensorPolling polling(noLink, [](const sensor::PollEvent&) {});
    services.thresholds(noLink);
    services.outputTest(noLink);
    services.dacCurrentTest(noLink);
    services.dacPercentTest(noLink);
    services.dacCalibration(noLink);
    services.adcCalibration(noLink, polling);
    // Six calls give seven templates, since the calibration contributes both the gas dialog and
    // the wizard. The order is that of the calls above.
    EXPECT_EQ(backend.Opened(), (std::vector<int>{ids::thresholds::kTemplate, ids::discrete_output_test::kTemplate,
                                                  ids::dac_current_test::kTemplate, ids::dac_percent_test::kTemplate,
                                                  ids::dac_calibration::kTemplate, ids::calibration_gas::kTemplate,
                                                  ids::adc_wizard::kTemplate}));
    EXPECT_TRUE(backend.MessageTexts().empty());
    EXPECT_TRUE(backend.Errors().empty());
}

// "Монитор обмена", "Поиск устройств..." and "Журнал работ..." in either console's menu
// open their windows.
TEST(Consoles, BothConsolesOpenTheTrafficMonitorTheLineScanAndTheServiceRecord) {
    resources::InstallResources();
    // No engineer named yet: the tool asks before the first console.
    const ScratchSettingsRoot settings;
    // Pairs a menu command with the template it must open. A window added to both consoles' menus
    // can be covered by one more row.
    const std::pair<int, int> commandAndTemplate[] = {
        {ids::traffic_monitor::kOpenCommand, ids::traffic_monitor::kTemplate},
        {ids::line_scan::kOpenCommand, ids::line_scan::kTemplate},
        {ids::service_journal::kOpenCommand, ids::service_journal::kTemplate}};
    // Lives outside the loop, as the scratch settings do: the name stored in the first pass is
    // still there in the later ones, and the prompt must not come back.
    bool named = false;
    for (const auto& [command, window] : commandAndTemplate) {
        // A fresh backend for each pass keeps its list of opened windows to one command, tried in
        // both consoles.
        ui::ScriptedBackend backend;
        backend.OnOpen(129, {script::Click(1002), script::Click(1000)});
        // Asked once: the name given before the first console stands for every later one.
        if (!named) backend.OnOpen(ids::engineer::kTemplate, NameTheEngineer());
        backend.OnOpen(130, {script::Menu(command), script::Menu(32803)});
        // Closing the window returns control to the console, whose next scripted step is its exit
        // command.
        backend.OnOpen(window, {script::Click(ui::kIdCancel)});
        EXPECT_EQ(CKalvioApp(AvailableConsoles()).InitInstance(), 0);
        // The second run is scripted on the same backend after the first has ended, so the opened
        // list holds both runs one after the other.
        backend.OnOpen(129, {script::Click(1003), script::Click(1000)});
        backend.OnOpen(102, {script::Menu(command), script::Menu(32774)});
        backend.OnOpen(window, {script::Click(ui::kIdCancel)});
        EXPECT_EQ(CKalvioApp(AvailableConsoles()).InitInstance(), 0);
        std::vector<int> opened{129, 130, window, 129, 102, window};
        // The prompt goes in at index 1, right after the first device choice. The first pass thus
        // expects 129, the engineer dialog, 130, the window, 129, 102, the window; later passes
        // expect the same list without the prompt.
        if (!named) opened.insert(opened.begin() + 1, ids::engineer::kTemplate);
        named = true;
        // The window's template ID is printed on failure, as it tells which pass of the loop went
        // wrong.
        EXPECT_EQ(backend.Opened(), opened) << window;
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
    // Checked first because the call below needs this entry of the table to be filled in.
    ASSERT_TRUE(dialogs.defaults);
    backend.OnOpen(ids::default_settings::kTemplate, {script::Click(ids::default_settings::kAccept)});
    const console::ConsoleSession noLink(link::kIndicatorMode);
    EXPECT_EQ(dialogs.defaults(noLink), 0);
    EXPECT_EQ(backend.Opened(), std::vector<int>{ids::default_settings::kTemplate});
    EXPECT_TRUE(backend.MessageTexts().empty());
    EXPECT_TRUE(backend.Errors().empty());
}

// A link that has reached its unit at a known place and answers every exchange.
class PlacedLink : public link::CConnect {
public:
    // Sets the place and nothing else; how an exchange is answered is left to CConnect. The tests
    // need the place because the journal's unit and line texts are derived from it.
    explicit PlacedLink(link::LinkPlace place) { SetPlace(std::move(place)); }
};

// Records a change through the recorder the open dialog was handed.
template <class DialogClass>
ui::Step RecordThroughDialog() {
    // The step runs while the dialog is open, which is when its recorder can be reached. The cast
    // is to a reference, so a dialog of another class throws std::bad_cast instead of handing back
    // a null pointer.
    return script::Do([](ui::Dialog& d) {
        journal::Recorder* record = dynamic_cast<DialogClass&>(d).record;
        // A failed assertion leaves this lambda but not the test. The dialog is still closed by
        // the next step, and nothing is recorded here.
        ASSERT_NE(record, nullptr);
        record->Record({"Проверка", {}, {{"Значение", "1"}}}, journal::Outcome::Confirmed);
    });
}

// Every dialog that changes a unit, from either console's table, writes to the service
// record the window shows, naming the place of its console's session.
TEST(Consoles, EveryDialogThatChangesAUnitRecordsThePlaceOfItsConsolesSession) {
    // Builds a list of openings first, each with the place it must be recorded under, then runs
    // them one by one against the same record. The expected place follows the session, so a dialog
    // shared by both consoles is tried with each of them.
    resources::InstallResources();
    ui::ScriptedBackend backend;
    // Turns the ID in a row into a closing step: kIdCancel becomes the Escape key, while another
    // ID, such as the output test's kExit, is clicked as a button.
    const auto close = [](int id) { return id == ui::kIdCancel ? script::Escape() : script::Click(id); };
    const sensor::SensorServiceDialogs sensorTable = SensorConsoleDialogs();
    const indicator::IndicatorDialogs indicatorTable = IndicatorConsoleDialogs();
    // The place is a line text and an address. Here they must come out in the journal as
    // "/dev/ttyS3, 19200" and "адрес 4". The links are declared before the sessions that borrow
    // them, so they outlive them.
    PlacedLink serialLine({"/dev/ttyS3, 19200", 4});
    console::ConsoleSession direct(link::kDirectMode);
    direct.Lend(&serialLine);
    PlacedLink network({"127.0.0.1:502", 1});
    console::ConsoleSession indicatorSession(link::kIndicatorMode);
    indicatorSession.Lend(&network);
    // Uses the same network link as the indicator's session. Only the route to ID 12 sets the two
    // apart, and the expected unit text has to show it.
    console::ConsoleSession routed(link::kRoutedMode);
    routed.Lend(&network);
    routed.Route(12);
    sensor::SensorPolling polling(direct, [](const sensor::PollEvent&) {});
    const journal::Where onTheLine{"адрес 4", "/dev/ttyS3, 19200"};
    const journal::Where theIndicator{"БИ с адресом 1", "127.0.0.1:502"};
    // A routed unit is named by its own ID and by the indicator it is reached through; the line
    // stays that of the indicator.
    const journal::Where theRoutedUnit{"БС с ID 12 через БИ с адресом 1", "127.0.0.1:502"};
    // One row of the test: the template to script, the step that records, the ID to close with,
    // the call that opens the dialog and the place expected in the entries. A template ID of 0
    // means that no dialog opens.
    struct Opening {
        int templateId;
        ui::Step note;
        int closeWith;
        std::function<void()> open;
        journal::Where expected;
    };
    std::vector<Opening> openings;
    // The sensor dialogs are reached from two tables: the direct console's own and the one inside
    // the indicator's table, which works on a routed unit.
    const std::pair<const sensor::SensorServiceDialogs*, const console::ConsoleSession*> sensorConsoles[] = {
        {&sensorTable, &direct}, {&indicatorTable.sensor, &routed}};
    // Named pointers, not structured bindings: clang before 16 cannot capture bindings.
    for (const auto& console : sensorConsoles) {
        const auto* table = console.first;
        const auto* session = console.second;
        // The session's address decides the expected place. A third console added to the list
        // would fall into the routed case unless this choice is extended.
        const journal::Where where = session == &direct ? onTheLine : theRoutedUnit;
        // The pointers are captured by value because they are locals of the loop body, and the
        // call is made after the loop has ended.
        openings.push_back({ids::thresholds::kTemplate, RecordThroughDialog<service::CInstalLevel>(), ui::kIdCancel,
                            [table, session] { table->thresholds(*session); }, where});
        // Polling is captured by reference: it is declared outside the loop and lives until the
        // test ends. The same object, built on the direct session, serves both consoles.
        openings.push_back({ids::adc_wizard::kTemplate, RecordThroughDialog<service::CStartCalbADC>(), ui::kIdCancel,
                            [table, session, &polling] { table->adcCalibration(*session, polling); }, where});
        openings.push_back({ids::dac_calibration::kTemplate, RecordThroughDialog<service::CCalibDAC>(), ui::kIdCancel,
                            [table, session] { table->dacCalibration(*session); }, where});
        openings.push_back({ids::discrete_output_test::kTemplate, RecordThroughDialog<service::CTestDiskOut>(),
                            ids::discrete_output_test::kExit, [table, session] { table->outputTest(*session); },
                            where});
    }
    // The shared dialogs are tried with the direct and the indicator session, not the routed one.
    const std::pair<const console::SharedDialogs*, const console::ConsoleSession*> consoles[] = {
        {&sensorTable.shared, &direct}, {&indicatorTable.shared, &indicatorSession}};
    for (const auto& console : consoles) {
        const auto* shared = console.first;
        const auto* session = console.second;
        const journal::Where where = session == &direct ? onTheLine : theIndicator;
        // Both consoles pass the same mode here, so a difference in the recorded place can come
        // only from the session.
        openings.push_back({ids::serial_options::kTemplate, RecordThroughDialog<options::COptions>(), ui::kIdCancel,
                            [shared, session] { shared->serialOptions(*session, ids::serial_options::kLowerLineMode); },
                            where});
        openings.push_back({ids::register_reader::kTemplate, RecordThroughDialog<registers::CReadRegister>(),
                            ids::register_reader::kExit, [shared, session] { shared->registerReader(*session); },
                            where});
        // No dialog: the recorder of the console's own changes.
        openings.push_back({0, script::Do([](ui::Dialog&) {}), 0,
                            [shared, session] {
                                // Records straight through the recorder the table hands out for
                                // this session. With template 0 no script is registered, so this
                                // call alone has to produce the entry.
                                shared->recorder(*session)->Record({"Проверка", {}, {}}, journal::Outcome::Confirmed);
                            },
                            where});
    }
    openings.push_back({ids::ethernet_options::kTemplate, RecordThroughDialog<options::COptionsEthernet>(),
                        ui::kIdCancel, [&] { indicatorTable.ethernetOptions(indicatorSession); }, theIndicator});
    openings.push_back({ids::default_settings::kTemplate, RecordThroughDialog<options::COptionsDefault>(),
                        ui::kIdCancel, [&] { indicatorTable.defaults(indicatorSession); }, theIndicator});
    openings.push_back({ids::new_unit_address::kTemplate, RecordThroughDialog<service::CBc25Dlg>(), ui::kIdCancel,
                        [&] { indicatorTable.newUnitAddress(indicatorSession, 25, [](int) { return 0; }); },
                        theIndicator});
    const journal::Journal record;
    for (const Opening& o : openings) {
        // Counted anew before each opening, so entries left by earlier rows, or present before the
        // test, are not judged again.
        const std::size_t before = record.Read().size();
        // The calibration asks for its gas first.
        if (o.templateId == ids::adc_wizard::kTemplate)
            backend.OnOpen(ids::calibration_gas::kTemplate, {script::Click(ids::calibration_gas::kNext)});
        // The recording step runs ahead of the closing one, while the dialog is still there to be
        // asked for its recorder.
        if (o.templateId) backend.OnOpen(o.templateId, {o.note, close(o.closeWith)});
        o.open();
        // The dialog's own writes on closing leave entries too: each names the place.
        const auto entries = record.Read();
        // Stops the test when the row added nothing; the loop below would otherwise have no entry
        // to check and pass silently.
        ASSERT_GT(entries.size(), before) << "template " << o.templateId;
        // Starts at the old count: with 5 entries before and 7 after, those at 5 and 6 are
        // checked.
        for (std::size_t i = before; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].unit, o.expected.unit) << "template " << o.templateId;
            EXPECT_EQ(entries[i].via, o.expected.via) << "template " << o.templateId;
        }
    }
    // Checked once for all the rows, since they share one backend.
    EXPECT_TRUE(backend.Errors().empty());
}

}  // namespace
}  // namespace kalvio::test
