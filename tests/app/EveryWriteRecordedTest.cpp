// Every write the tool can send leaves its entry in the service record. Each dialog and
// console command that can change a unit is driven through the application's own tables
// against a simulated unit; whenever the unit's log shows a write request, the record
// the record window reads must have grown. Every dialog template is either driven here
// or named as one that writes nothing, so a new dialog has to take a side.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "IndicatorFixture.h"
#include "NamedCase.h"
#include "app/Consoles.h"
#include "indicator/ConfCreateID.h"
#include "journal/Journal.h"
#include "journal/UnitTags.h"
#include "LinkSettings.h"
#include "model/PollSnapshot.h"
#include "options/Engineer.h"
#include "link/ComPort.h"
#include "link/UnitModes.h"
#include "resources/Resources.h"
#include "resources/ids/LanguageChoiceIds.h"
#include "resources/ids/AboutIds.h"
#include "resources/ids/AdcCodesIds.h"
#include "resources/ids/AdcWizardIds.h"
#include "resources/ids/CalibrationGasIds.h"
#include "resources/ids/ConnectionIds.h"
#include "resources/ids/DacCalibrationIds.h"
#include "resources/ids/DacCurrentTestIds.h"
#include "resources/ids/DacPercentTestIds.h"
#include "resources/ids/DefaultSettingsIds.h"
#include "resources/ids/DiscreteOutputTestIds.h"
#include "resources/ids/EthernetOptionsIds.h"
#include "resources/ids/LineScanIds.h"
#include "resources/ids/NewUnitAddressIds.h"
#include "resources/ids/PasswordIds.h"
#include "resources/ids/ProgressIds.h"
#include "resources/ids/RegisterReaderIds.h"
#include "resources/ids/RegisterWriterIds.h"
#include "resources/ids/SensorConsoleIds.h"
#include "resources/ids/SerialOptionsIds.h"
#include "resources/ids/EngineerIds.h"
#include "resources/ids/EventLogIds.h"
#include "resources/ids/ServiceJournalIds.h"
#include "resources/ids/StartIds.h"
#include "resources/ids/ThresholdsIds.h"
#include "resources/ids/TrafficMonitorIds.h"
#include "resources/ids/TrendsIds.h"
#include "resources/ids/BumpTestIds.h"
#include "resources/ids/UnitCountIds.h"
#include "resources/ids/UnitIdsIds.h"
#include "resources/ids/UnitStateIds.h"
#include "resources/ids/UnitIntervalIds.h"
#include "resources/ids/UnitSettingsIds.h"
#include "resources/ids/UnitTagIds.h"
#include "resources/ids/SurveyIds.h"
#include "sensor/Dekta.h"
#include "TempFolder.h"
#include "unitsettings/SettingsFile.h"
#include "unitsettings/UnitReading.h"
#include "service/StartCalbADC.h"
#include "sensor/SensorPolling.h"

namespace kalvio::test {
namespace {

namespace script = ui::script;
namespace ids = kalvio::ids;

// The dialogs that send no write of their own: what they show, ask or store on the PC.
const std::set<int> kWritingNothing = {
    ids::about::kTemplate,
    ids::start::kTemplate,
    ids::connection::kTemplate,
    ids::unit_state::kTemplate,
    ids::line_scan::kTemplate,
    ids::traffic_monitor::kTemplate,
    ids::service_journal::kTemplate,
    ids::password::kTemplate,
    ids::event_log::kTemplate,
    ids::engineer::kTemplate,
    ids::language_choice::kTemplate,
    ids::trends_window::kTemplate,
    ids::unit_tag::kTemplate,
    ids::unit_interval::kTemplate,
    // Reads the console's polls only; its entry is a verdict, not a change.
    ids::bump_test::kTemplate,
    // Routes and releases, as a double-clicked cell does, and only reads: no unit changes.
    ids::survey::kTemplate,
};

// What a scene runs: the unit, the session whose link is lent to a dialog, and the
// application's tables.
struct Stage {
    // The first three members are references, so what they name must outlive the stage. The two
    // tables are built afresh with each stage by their initializers.
    ui::ScriptedBackend& backend;
    sim::Simulator& unit;
    const console::ConsoleSession& session;
    const sensor::SensorServiceDialogs sensorTable = app::SensorConsoleDialogs();
    const indicator::IndicatorDialogs indicatorTable = app::IndicatorConsoleDialogs();
};

// One row of the table below. The templates feed the check that no dialog is forgotten; the other
// members tell the test which unit to simulate, what to run and what the record must hold
// afterwards. The name for the test comes from NamedCase.
struct Scene : NamedCase {
    std::vector<int> templates;  // the dialogs it goes through
    bool indicator;              // the unit: an indicator unit, else a sensor unit on its own line
    std::function<void(Stage&)> run;
    bool console = false;  // a console opens a link of its own: none is lent
    // How many of its entries carry the values as found: the unit's registers hold
    // them (a sensor unit's poll block, an indicator unit's configuration block); an
    // output test, the configuration entries and the network block have none to read.
    std::size_t asFound = 0;
};

// Lets a script mix the step lists made by Answer with single steps. The parts keep their order,
// and the steps are copied, since an initializer list gives const access to its elements.
std::vector<ui::Step> Join(std::initializer_list<std::vector<ui::Step>> parts) {
    std::vector<ui::Step> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// One answer to the wizard: the text has to be in the field before Apply is clicked. Several
// answers are chained with Join.
std::vector<ui::Step> Answer(const char* text) {
    return {script::Type(ids::adc_wizard::kAnswerField, text), script::Click(ids::adc_wizard::kApply)};
}

// A settings file of the unit on the session's link, with `changed` in place of its values,
// chosen next and written into the unit once its differences are shown.
void RestoreChanged(Stage& s, unitsettings::UnitKind kind, const std::vector<unitsettings::Field>& changed,
                    const TempFolder& folder) {
    // Starts from what the unit holds now, so the file differs from it in the changed fields
    // alone. The link is dereferenced, so this helper suits scenes with a lent link, not those
    // whose console opens its own.
    auto settings = unitsettings::ReadUnitSettings(*s.session.Link(), kind);
    ASSERT_TRUE(settings);
    // Fields are replaced by key. A key the settings do not list matches nothing and is passed
    // over without a failure, so its spelling must be that of the unit's kind.
    for (const auto& c : changed)
        for (auto& f : settings->fields)
            if (f.key == c.key) f.value = c.value;
    const auto file = folder / "unit.kalvio.txt";
    // SaveSettings answers with a text that is empty on success, so a failure prints that text.
    ASSERT_EQ(unitsettings::SaveSettings(file, unitsettings::SettingsText(*settings, "", "")), "");
    // The file choice and the dialog's script are both queued here; the scene calls
    // restoreSettings afterwards, which uses them.
    s.backend.ChooseNext(file);
    s.backend.OnOpen(ids::unit_settings::kTemplate, {script::Click(ids::unit_settings::kWrite)});
}

// Until the console's own link has made `requests` more requests to the unit.
ui::Step AfterRequests(Stage& s, std::size_t requests) {
    return script::Do([&s, requests](ui::Dialog&) {
        // Counted when the step runs, not when the script is written. With 5 requests logged by
        // then and 2 asked for, the wait ends at 7.
        const std::size_t from = Received(s.unit).size();
        // The bound only guards against a hang.
        s.backend.WaitServing([&] { return Received(s.unit).size() >= from + requests; }, std::chrono::seconds(60));
    });
}

// A row gives the name, the templates, whether the unit is an indicator, the run, and then
// `console` and `asFound`. Rows that stop after the run take the defaults: a lent link and no
// entry with values as found.
const Scene kScenes[] = {
    {{"Thresholds"},
     {ids::thresholds::kTemplate},
     false,
     [](Stage& s) {
         // Both thresholds are typed before Apply, so the write comes from one complete set of
         // values.
         s.backend.OnOpen(ids::thresholds::kTemplate, {script::Type(ids::thresholds::kThreshold1Field, "10"),
                                                       script::Type(ids::thresholds::kThreshold2Field, "20"),
                                                       script::Click(ids::thresholds::kApply)});
         s.sensorTable.thresholds(s.session);
     },
     false,
     1},
    {{"AdcCalibration"},
     {ids::calibration_gas::kTemplate, ids::adc_wizard::kTemplate, ids::adc_codes::kTemplate},
     false,
     [](Stage& s) {
         namespace gas = ids::calibration_gas;
         // These three texts must match, letter for letter, the gas values that the test expects
         // in the calibration's entry.
         s.backend.OnOpen(gas::kTemplate, {script::Type(gas::kName, "метан"), script::Type(gas::kLot, "А-17"),
                                           script::Type(gas::kExpiry, "2027-06-30"), script::Click(gas::kNext)});
         // The polling gets a session of its own with no link lent, so the scene's link is used by
         // the calibration alone.
         console::ConsoleSession pollingSession(link::kDirectMode);
         sensor::SensorPolling polling(pollingSession, [](const sensor::PollEvent&) {});
         // The wizard's template is scripted twice, with the codes dialog in between. The first
         // script gives the answers 1 and 10, the second gives 9 and leaves.
         s.backend.OnOpen(ids::adc_wizard::kTemplate, Join({Answer("1"), Answer("10")}));
         s.backend.OnOpen(ids::adc_codes::kTemplate, {script::Click(ids::adc_codes::kApply)});
         s.backend.OnOpen(ids::adc_wizard::kTemplate, Join({Answer("9"), {script::Click(ids::adc_wizard::kExit)}}));
         s.sensorTable.adcCalibration(s.session, polling);
     },
     false,
     1},
    {{"DacCalibration"},
     {ids::dac_calibration::kTemplate},
     false,
     [](Stage& s) {
         namespace dac = ids::dac_calibration;
         // Two codes are applied in one visit to the dialog, yet the row expects just one entry
         // with the values as found.
         s.backend.OnOpen(dac::kTemplate,
                          {script::Type(dac::kCodeField, "100"), script::Click(dac::kApply),
                           script::Type(dac::kCodeField, "200"), script::Click(dac::kApply), script::Escape()});
         s.sensorTable.dacCalibration(s.session);
     },
     false,
     1},
    {{"DiscreteOutputTest"},
     {ids::discrete_output_test::kTemplate},
     false,
     [](Stage& s) {
         namespace test = ids::discrete_output_test;
         // The test has to be started before Exit, because opening and closing the dialog alone
         // would not show that the output's write is recorded.
         s.backend.OnOpen(test::kTemplate, {script::Click(test::kTest), script::Click(test::kExit)});
         s.sensorTable.outputTest(s.session);
     }},
    {{"DacPercentTest"},
     {ids::dac_percent_test::kTemplate},
     false,
     [](Stage& s) {
         namespace test = ids::dac_percent_test;
         s.backend.OnOpen(test::kTemplate, {script::Click(test::kTest), script::Click(test::kExit)});
         s.sensorTable.dacPercentTest(s.session);
     }},
    {{"DacCurrentTest"},
     {ids::dac_current_test::kTemplate},
     false,
     [](Stage& s) {
         namespace test = ids::dac_current_test;
         // The current is typed first, as the test takes it from the field; this dialog is left
         // through Cancel, not an exit button of its own.
         s.backend.OnOpen(test::kTemplate, {script::Type(test::kCurrentField, "12"), script::Click(test::kTest),
                                            script::Click(ui::kIdCancel)});
         s.sensorTable.dacCurrentTest(s.session);
     }},
    {{"SensorSerialOptions"},
     {ids::serial_options::kTemplate},
     false,
     [](Stage& s) {
         namespace options = ids::serial_options;
         // After Apply the script waits until Cancel is enabled again. Clicking earlier would
         // address a disabled button while the dialog is still busy with the change.
         s.backend.OnOpen(options::kTemplate,
                          {script::Type(options::kNumberField, "7"), script::Type(options::kRateCombo, "9600"),
                           script::Click(options::kApply),
                           script::WaitUntil([](ui::Dialog& d) { return d.IsEnabled(ui::kIdCancel); }),
                           script::Click(ui::kIdCancel)});
         s.sensorTable.shared.serialOptions(s.session, options::kSensorMode);
     },
     false,
     1},
    {{"RegisterWriter"},
     {ids::register_reader::kTemplate, ids::register_writer::kTemplate},
     false,
     [](Stage& s) {
         namespace writer = ids::register_writer;
         // Write in the reader opens the writer on top of it, so the reader's Exit step runs after
         // the writer has closed. The order of the two OnOpen calls does not matter, since each is
         // tied to its template.
         s.backend.OnOpen(ids::register_reader::kTemplate,
                          {script::Click(ids::register_reader::kWrite), script::Click(ids::register_reader::kExit)});
         // Exit is clicked once the dialog has enabled it, so the write has been dealt with before
         // the writer closes.
         s.backend.OnOpen(writer::kTemplate,
                          {script::Type(writer::kRegisterField, "1"), script::Type(writer::kValueField, "5"),
                           script::Click(writer::kWrite),
                           script::WaitUntil([](ui::Dialog& d) { return d.IsEnabled(writer::kExit); }),
                           script::Click(writer::kExit)});
         s.sensorTable.shared.registerReader(s.session);
     }},
    {{"ZeroCorrection"},
     {ids::sensor_console::kTemplate},
     false,
     [](Stage& s) {
         namespace console = ids::sensor_console;
         // The answer is queued ahead because the message box comes up in the middle of the
         // console's script, where no step could reply to it.
         s.backend.AnswerNext(platform::MessageAnswer::Ok);
         // Waiting for two requests after Start lets the console poll the unit before the zero
         // button is clicked; the row expects an entry with the values as found.
         s.backend.OnOpen(console::kTemplate, {script::Menu(console::kStart), AfterRequests(s, 2),
                                               script::Click(console::kZeroButton), script::Menu(console::kExit)});
         // The whole console runs here and opens its link from the stored settings, which is why
         // the row sets `console` and the session's link stays closed.
         sensor::CDektaDlg(link::kDirectMode, s.sensorTable).RunModal();
     },
     true,
     1},
    {{"IndicatorSerialOptions"},
     {ids::serial_options::kTemplate},
     true,
     [](Stage& s) {
         namespace options = ids::serial_options;
         // Unlike the sensor's scene, the script ends with Apply and has no closing step.
         s.backend.OnOpen(options::kTemplate,
                          {script::Type(options::kNumberField, "3"), script::Type(options::kRateCombo, "9600"),
                           script::Click(options::kApply)});
         s.indicatorTable.shared.serialOptions(s.session, options::kIndicatorComMode);
     },
     false,
     1},
    {{"LowerLineOptions"},
     {ids::serial_options::kTemplate},
     true,
     [](Stage& s) {
         namespace options = ids::serial_options;
         s.backend.OnOpen(options::kTemplate,
                          {script::Type(options::kNumberField, "500"), script::Type(options::kRateCombo, "4800"),
                           script::Click(options::kApply)});
         // The same template as in the scene before, opened in another mode. The mode passed here
         // decides which of the indicator's lines is being set, so both need a row.
         s.indicatorTable.shared.serialOptions(s.session, options::kLowerLineMode);
     },
     false,
     1},
    {{"EthernetOptions"},
     {ids::ethernet_options::kTemplate},
     true,
     [](Stage& s) {
         namespace ethernet = ids::ethernet_options;
         // The port and the address are both filled in before the single Apply.
         s.backend.OnOpen(ethernet::kTemplate,
                          {script::Type(ethernet::kPortField, "3457"),
                           script::Type(ethernet::kAddress, "192.168.1.101"), script::Click(ethernet::kApply)});
         s.indicatorTable.ethernetOptions(s.session);
     },
     false,
     1},
    {{"Defaults"},
     {ids::default_settings::kTemplate, ids::progress::kTemplate},
     true,
     [](Stage& s) {
         // Accept leads on to the progress window. It is listed among the row's templates but
         // needs no script of its own.
         s.backend.OnOpen(ids::default_settings::kTemplate, {script::Click(ids::default_settings::kAccept)});
         s.indicatorTable.defaults(s.session);
     },
     false,
     1},
    {{"NewUnitAddress"},
     {ids::new_unit_address::kTemplate},
     true,
     [](Stage& s) {
         namespace address = ids::new_unit_address;
         // The typed 26 differs from the 25 passed in below, so there is a change to write.
         s.backend.OnOpen(address::kTemplate, {script::Type(address::kNewAddressField, "26"),
                                               script::Click(address::kWrite), script::Escape()});
         s.indicatorTable.newUnitAddress(s.session, 25, [](int) { return 1; });
     },
     false,
     1},
    {{"SensorSettingsFromAFile"},
     {ids::unit_settings::kTemplate},
     false,
     [](Stage& s) {
         // Declared before the restore and in scope until the end of the scene, as the settings
         // file in it is read during the call below.
         const TempFolder folder;
         // Two values are changed, so the dialog has differences to show and the write has
         // something to send.
         RestoreChanged(s, unitsettings::UnitKind::Sensor, {{"threshold1", "11"}, {"threshold2", "22"}}, folder);
         s.sensorTable.restoreSettings(s.session);
     },
     false,
     1},
    {{"IndicatorSettingsFromAFile"},
     {ids::unit_settings::kTemplate},
     true,
     [](Stage& s) {
         const TempFolder folder;
         // Two keys of the indicator's kind are given new values; the rest of the file repeats
         // what the simulated unit answered.
         RestoreChanged(s, unitsettings::UnitKind::Indicator, {{"line_baud", "4800"}, {"scan_period_ms", "500"}},
                        folder);
         s.indicatorTable.restoreSettings(s.session);
     },
     false,
     1},
    {{"ConfigurationWizard"},
     {console_ids::kTemplate, ids::unit_count::kTemplate, ids::unit_ids::kTemplate},
     true,
     [](Stage& s) {
         // The wizard is opened from a running console: Start, two more requests on the line, then
         // the configure command. Exit is reached after the wizard's dialogs have closed.
         s.backend.OnOpen(console_ids::kTemplate,
                          {script::Menu(console_ids::kStart), AfterRequests(s, 2),
                           script::Menu(console_ids::kConfigure), script::Menu(console_ids::kExit)});
         // The count of 2 goes with the two ID fields filled in by the next script; changing one
         // means changing the other.
         s.backend.OnOpen(ids::unit_count::kTemplate,
                          {script::Type(ids::unit_count::kCountField, "2"), script::Click(ids::unit_count::kApply)});
         // The ID fields are numbered on from kFirstField. The simulated unit starts with IDs 5
         // and 7, so typing 5 and 9 keeps the first entry and changes the second.
         s.backend.OnOpen(ids::unit_ids::kTemplate, {script::Type(indicator::CConfCreateID::kFirstField, "5"),
                                                     script::Type(indicator::CConfCreateID::kFirstField + 1, "9"),
                                                     script::Click(ids::unit_ids::kApply)});
         indicator::CKalvioDlg(s.indicatorTable).RunModal();
     },
     true,
     1},
};

// Gathers the templates of all the scenes and requires each template in the resources to be there
// or in kWritingNothing. It compares IDs alone; whether a driven dialog really writes is checked
// by the scenes.
TEST(EveryDialog, EitherWritesNothingOrIsDrivenBelow) {
    resources::InstallResources();
    std::set<int> driven;
    for (const Scene& scene : kScenes) driven.insert(scene.templates.begin(), scene.templates.end());
    for (const int id : resources::AllDialogTemplateIds())
        EXPECT_TRUE(driven.count(id) || kWritingNothing.count(id))
            << "dialog " << id << ": drive its writes in kScenes, or name it among the dialogs that write nothing";
}

// ConsoleTest supplies the scripted backend and the settings, and the parameter is one row of
// kScenes.
class EveryWrite : public ConsoleTest, public ::testing::WithParamInterface<Scene> {};

// Starts the simulated unit, prepares the link, engineer and tag, runs the scene, and then
// compares two logs: the unit's list of requests and the service record. New entries are also
// checked for engineer, tag and, in the calibration, the gas.
TEST_P(EveryWrite, LeavesItsEntryInTheServiceRecord) {
    const Scene& scene = GetParam();
    const auto unit = scene.indicator ? sim::Simulator::Indicator({5, 7}) : sim::Simulator::Sensor(1);
    std::string error;
    // The path is that of the pseudo-terminal the unit listens on; an empty one means it could not
    // be started, and the error text says why.
    const std::string path = unit->StartPty({}, 0, &error);
    ASSERT_FALSE(path.empty()) << error;
    // Must come before the port is opened: Open takes no path, so the line has to be in the
    // settings by then.
    UseSerialLink(path);
    link::CComPort port;
    port.SetDeviceMode(scene.indicator ? link::kIndicatorMode : link::kDirectMode);
    // A scene with a console leaves this port closed, so that the console's own link is the one
    // talking to the unit.
    if (!scene.console) {
        ASSERT_EQ(port.Open(), 1);
    }
    ASSERT_EQ(unit->Control("log clear"), "ok");
    const journal::Journal record;
    // Entries are judged from this count on, so those already in the record do not matter.
    const std::size_t entriesBefore = record.Read().size();

    console::ConsoleSession session(scene.indicator ? link::kIndicatorMode : link::kDirectMode);
    // Lent in both cases, though the console scenes do not touch the session and the port behind
    // it is closed for them.
    session.Lend(&port);
    const std::string engineer = "Иванов И. И.";
    // Stored before the scene runs, because the entries are expected to carry this name.
    WriteSettings({{options::kEngineerValue, engineer}});
    const journal::UnitTags tags;
    if (!scene.console) {
        // The console's last poll, which a sensor unit's values as found are taken from.
        link::FrameBuffer reply{};
        // The test on the unit's kind comes first, so an indicator is not polled here. If a
        // sensor's read fails, no poll is kept, and the count of entries with values as found
        // would then come out short.
        if (!scene.indicator && port.ReadRegisters(model::sensor::kPollFirst, model::sensor::kPollCount, reply))
            session.KeepPoll(model::DecodePollSnapshot(reply).words);
        // Cleared again so that the log examined below starts with the scene's own requests,
        // without the poll just read.
        ASSERT_EQ(unit->Control("log clear"), "ok");
    }
    // The unit the scene changes, as its line and address name it.
    ASSERT_EQ(tags.Set(path, scene.indicator ? "БИ с адресом 1" : "адрес 1", "Насосная 2"), 0);
    // Only the references are given; the two tables fill themselves in from the application.
    Stage stage{backend, *unit, session};
    scene.run(stage);
    // Closed before the log is read, so this port can add no more requests to it.
    port.Close();

    const auto traffic = Received(*unit);
    // Requests with function 16 are counted as writes; reads and other functions are passed over.
    const auto writes = std::count_if(traffic.begin(), traffic.end(), [](const Seen& s) { return s.function == 16; });
    // Without this check, a script that stopped short of the write could satisfy the test with an
    // entry that has nothing to do with one.
    ASSERT_GT(writes, 0) << "the scene sent no write: it tests nothing";
    const auto entries = record.Read();
    // The record has to grow, but not by one entry per write: a procedure may send several writes
    // and leave a single entry.
    ASSERT_GT(entries.size(), entriesBefore) << writes << " writes on the wire, no entry";
    std::size_t asFound = 0;
    for (std::size_t i = entriesBefore; i < entries.size(); ++i) {
        const journal::Entry& entry = entries[i];
        EXPECT_EQ(entry.engineer, engineer) << entry.procedure;
        // The tag was stored for the port's path and the unit's address. Finding it here shows
        // that the entry names the same line and unit.
        EXPECT_EQ(entry.tag, "Насосная 2") << entry.procedure << " at " << entry.unit << ", " << entry.via;
        if (!entry.before.empty()) ++asFound;
        // The gas typed in the calibration's flow is part of its entry.
        if (entry.procedure == service::CStartCalbADC::kProcedure) {
            EXPECT_EQ(entry.gas, (std::vector<journal::Value>{
                                     {"Газ", "метан"}, {"Партия баллона", "А-17"}, {"Годен до", "2027-06-30"}}));
        }
    }
    // An exact count, so an entry that claims values as found where none are expected fails just
    // like a missing one.
    EXPECT_EQ(asFound, scene.asFound) << "entries with the values as found";
    EXPECT_TRUE(backend.Errors().empty()) << ::testing::PrintToString(backend.Errors());
}

// Makes one test of each row, named after it, so a failure points straight at the dialog
// concerned.
INSTANTIATE_TEST_SUITE_P(Scenes, EveryWrite, ::testing::ValuesIn(kScenes), kCaseName);

}  // namespace
}  // namespace kalvio::test
