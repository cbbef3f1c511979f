/*
 * Builds the tables of callbacks through which the two consoles open their dialogs. The shared
 * table is placed in the sensor table, and the indicator table holds a shared table and a complete
 * sensor table. A callback gets the console's session when its command runs, builds a fresh dialog
 * from it and runs that modally; RunRecorded adds a service recorder that lives for that one run.
 * AvailableConsoles wraps each console, with its table, in a function for the start-up code.
 */
#include "app/Consoles.h"

#include "app/AboutDlg.h"
#include "app/Help.h"
#include "app/LanguageDlg.h"
#include "app/ServiceRecord.h"
#include "console/CalibrationInterval.h"
#include "console/SharedCommands.h"
#include "indicator/KalvioDlg.h"
#include "journalview/EventsDlg.h"
#include "journalview/JournalDlg.h"
#include "indicator/SurveyDlg.h"
#include "journalview/UnitIntervalDlg.h"
#include "journalview/UnitTagDlg.h"
#include "link/UnitModes.h"
#include "monitor/TrafficMonitor.h"
#include "options/ConnectDlg.h"
#include "options/Engineer.h"
#include "options/Options.h"
#include "options/OptionsDefault.h"
#include "options/OptionsEthernet.h"
#include "options/ScanDlg.h"
#include "readings/ConsoleLog.h"
#include "registers/ReadRegister.h"
#include "resources/ids/EventLogIds.h"
#include "resources/ids/LanguageChoiceIds.h"
#include "resources/ids/ServiceJournalIds.h"
#include "resources/ids/TrafficMonitorIds.h"
#include "resources/ids/TrendsIds.h"
#include "resources/ids/UnitIntervalIds.h"
#include "resources/ids/UnitTagIds.h"
#include "sensor/Dekta.h"
#include "options/BumpSettings.h"
#include "service/Bc25Dlg.h"
#include "service/BumpTest.h"
#include "settingsview/SettingsFileCommands.h"
#include "service/CalibDAC.h"
#include "service/CalibrationGas.h"
#include "service/InstalLevel.h"
#include "service/StartCalbADC.h"
#include "service/TestDAC.h"
#include "service/TestDacDEKTA05.h"
#include "service/TestDiskOut.h"
#include "service/WritePassword.h"
#include "trendview/TrendsDlg.h"

namespace kalvio::app {

namespace {

using console::ConsoleSession;

// For a dialog that changes the unit: its changes go to the service record, named by
// the console's session. The dialog's result.
template <class DialogClass>
int RunRecorded(DialogClass& dialog, const ConsoleSession& session) {
    // The dialog gets only a raw pointer, so this local must own the recorder for the whole modal
    // run. The pointer is no longer valid once this function returns, although the dialog itself
    // still exists.
    const auto record = ServiceRecordOf(session);
    dialog.record = record.get();
    // A sensor unit's values as found come from its console's last poll, no traffic.
    if constexpr (requires { dialog.asFound; }) dialog.asFound = session.AsFound();
    return dialog.RunModal();
}

// Fits a dialog that needs nothing but the link: the class must be default-constructible and have
// `link` and `record` members. An `asFound` member is optional and is filled by RunRecorded when
// the class has one.
template <class DialogClass>
void RunOnLink(const ConsoleSession& session) {
    DialogClass dialog;
    dialog.link = session.Link();
    RunRecorded(dialog, session);
}

// The unit a console's settings-file commands act on; a restore's blocks go to the
// service record, named by the session.
settingsview::SettingsPlace PlaceOf(const ConsoleSession& session, scan::UnitKind kind, journal::Recorder* record) {
    // Asked once, so that the unit and the line in the text below come from the same answer.
    const journal::Where where = session.Where();
    // Unit `A` on line `B` gives the text `A, B`. The flag after it is true only for a session in
    // the routed mode. The recorder is passed as a raw pointer, so the caller keeps it alive while
    // the place is in use.
    return {session.Link(), kind, where.unit + ", " + where.line, session.Mode() == link::kRoutedMode, record};
}

// Passes no recorder, as only a restore has blocks to enter in the service record.
void SaveSettingsOf(const ConsoleSession& session, scan::UnitKind kind) {
    settingsview::SaveUnitSettings(PlaceOf(session, kind, nullptr));
}

unitsettings::RestoreResult RestoreSettingsOf(const ConsoleSession& session, scan::UnitKind kind) {
    // Held in a local so that it outlives the restore call, which sees only the raw pointer inside
    // the place.
    const auto record = ServiceRecordOf(session);
    return settingsview::RestoreUnitSettings(PlaceOf(session, kind, record.get()));
}

// What every console offers.
console::SharedDialogs SharedConsoleDialogs() {
    console::SharedDialogs shared;
    shared.registerReader = [](const ConsoleSession& session) {
        // Link and mode go in through the constructor, which is why RunOnLink does not fit here.
        // The dialog's result is dropped.
        registers::CReadRegister reader(session.Link(), session.Mode());
        RunRecorded(reader, session);
    };
    shared.serialOptions = [](const ConsoleSession& session, int dialogMode) {
        options::COptions dialog(session.Link(), dialogMode);
        // Unlike the register reader, this hands the dialog's result back to the console.
        return RunRecorded(dialog, session);
    };
    // Gets no session, only the caller's mode, and so runs without a recorder. The result is
    // reduced to a bool: every ending other than OK counts as false.
    shared.connect = [](int callerMode) {
        options::CConnectDlg dialog;
        dialog.callerMode = callerMode;
        return dialog.RunModal() == ui::kIdOk;
    };
    shared.lineScan = [](scan::UnitKind console) { return options::CScanDlg(console).RunModal() == ui::kIdOk; };
    // Each entry joins a command id, the rule for when it is offered and the action to run. The
    // action is given the console, so an entry that needs the session asks for it when the command
    // runs, not when the table is built.
    shared.windows = {
        {ids::traffic_monitor::kOpenCommand, console::Availability::Always(),
         [](console::SharedConsole&) { monitor::CTrafficMonitor().RunModal(); }},
        // The record is read from its files, with or without a link.
        {ids::service_journal::kOpenCommand, console::Availability::Always(),
         [](console::SharedConsole&) {
             // The interval is read each time the window opens, so a changed value shows at the
             // next opening.
             journalview::CJournalDlg(journal::Journal(), KALVIO_VERSION, console::CalibrationIntervalMonths())
                 .RunModal();
         }},
        {ids::event_log::kOpenCommand, console::Availability::Always(),
         [](console::SharedConsole& console) {
             journalview::CEventsDlg(events::EventLog()).RunModal();
             // Must follow the modal run. The window's result is not looked at, so this happens
             // however the window was closed.
             console.AfterEventWindow();
         }},
        // Past days' files are read with nothing connected; today's grow while a console polls.
        {ids::trends_window::kOpenCommand, console::Availability::Always(),
         [](console::SharedConsole&) { trendview::CTrendsDlg(readings::ConsoleLog::RememberedFolder()).RunModal(); }},
        // Taken at the next start, so no window mixes two languages.
        {ids::language_choice::kOpenCommand, console::Availability::Always(),
         [](console::SharedConsole&) { CLanguageDlg().RunModal(); }},
        // The unit is the one the console's session reaches now.
        {ids::unit_tag::kOpenCommand, console::Availability::Always(),
         [](console::SharedConsole& console) { journalview::CUnitTagDlg(console.Session().Where()).Run(); }},
        {ids::unit_interval::kOpenCommand, console::Availability::Always(),
         [](console::SharedConsole& console) {
             journalview::CUnitIntervalDlg(console.Session().Where(), console::CalibrationIntervalMonths()).Run();
         }},
    };
    shared.help = [] { OpenHelp(); };
    shared.about = [] { CAboutDlg().RunModal(); };
    // The same function that RunRecorded uses, so recorders the console makes itself are stamped
    // in the same way. The caller owns each one.
    shared.recorder = ServiceRecordOf;
    shared.eventFeed = [](const ConsoleSession& session) { return std::make_unique<console::EventFeed>(session); };
    return shared;
}

}  // namespace

// The callbacks in this table capture nothing and take what they need as arguments, so the table
// can safely outlive this call.
sensor::SensorServiceDialogs SensorConsoleDialogs() {
    sensor::SensorServiceDialogs services;
    services.shared = SharedConsoleDialogs();
    // The template instance is itself the callback; the two DAC tests and the DAC calibration
    // below use it in the same way.
    services.thresholds = RunOnLink<service::CInstalLevel>;
    services.adcCalibration = [](const ConsoleSession& session, sensor::SensorPolling& polling) {
        // The gas is asked first, before the procedure takes the line.
        service::CCalibrationGas gas;
        // Leaving the gas dialog without OK ends the command before the wizard exists, with
        // polling still untouched.
        if (gas.RunModal() != ui::kIdOk) return;
        service::CStartCalbADC wizard;
        wizard.gas = gas.gas;
        wizard.link = session.Link();
        // Only hands over the means to stop polling; nothing stops until the wizard calls it.
        // Capturing by reference is enough because the wizard runs modally and is gone before this
        // callback returns.
        wizard.stopPolling = [&polling] { return polling.Stop(); };
        RunRecorded(wizard, session);
    };
    services.dacCalibration = RunOnLink<service::CCalibDAC>;
    services.dacPercentTest = RunOnLink<service::CTestDAC>;
    services.dacCurrentTest = RunOnLink<service::CTestDacDekta05>;
    services.outputTest = [](const ConsoleSession& session) {
        service::CTestDiskOut dialog;
        dialog.link = session.Link();
        // The console's mode is needed besides the link, so this dialog is set up by hand instead
        // of through RunOnLink.
        dialog.consoleMode = session.Mode();
        RunRecorded(dialog, session);
    };
    services.bumpTest = [](const ConsoleSession& session, model::SnapshotFeed& polls) {
        // Built on the console's snapshot feed and given no link here; RunRecorded still adds the
        // recorder.
        service::CBumpTest dialog(polls);
        // Read at each opening, so limits stored since the last test apply to this one.
        dialog.limits = options::StoredBumpLimits();
        RunRecorded(dialog, session);
    };
    services.saveSettings = [](const ConsoleSession& session) { SaveSettingsOf(session, scan::UnitKind::Sensor); };
    services.restoreSettings = [](const ConsoleSession& session) {
        // True only when the restore took the SensorLine block. A restore that took other blocks
        // but not this one gives false.
        return RestoreSettingsOf(session, scan::UnitKind::Sensor).Took(unitsettings::Block::SensorLine);
    };
    services.password = [] {
        service::CWritePassword dialog;
        dialog.mode = 1;
        // Any ending other than OK counts as refusal. There is no session here, so the dialog runs
        // without a recorder.
        return dialog.RunModal() == ui::kIdOk;
    };
    return services;
}

// Follows the pattern of the sensor table, but several callbacks return an int code that the
// console acts on.
indicator::IndicatorDialogs IndicatorConsoleDialogs() {
    indicator::IndicatorDialogs dialogs;
    dialogs.shared = SharedConsoleDialogs();
    // The indicator unit's own option dialogs; the console reconnects when they return 1.
    dialogs.ethernetOptions = [](const ConsoleSession& session) {
        options::COptionsEthernet dialog(session.Link());
        return RunRecorded(dialog, session);
    };
    dialogs.defaults = [](const ConsoleSession& session) {
        options::COptionsDefault dialog(session.Link());
        return RunRecorded(dialog, session);
    };
    // The address dialog of the new unit the indicator unit found at 25.
    dialogs.newUnitAddress = [](const ConsoleSession& session, int foundAddress,
                                const std::function<int(int)>& selectUnit) {
        service::CBc25Dlg dialog;
        dialog.link = session.Link();
        dialog.currentAddress = foundAddress;
        // The console's own function, passed through so that the dialog can call it during its
        // modal run.
        dialog.selectUnit = selectUnit;
        RunRecorded(dialog, session);
    };
    dialogs.survey = [](ConsoleSession& session, indicator::IndicatorPolling& polling,
                        const indicator::SurveyPlan& plan) {
        // Takes the session itself and the polling object instead of a bare link, and is not run
        // through RunRecorded.
        indicator::CSurveyDlg(session, polling, plan, KALVIO_VERSION).RunModal();
    };
    dialogs.saveSettings = [](const ConsoleSession& session) { SaveSettingsOf(session, scan::UnitKind::Indicator); };
    dialogs.restoreSettings = [](const ConsoleSession& session) {
        using unitsettings::Block;
        const unitsettings::RestoreResult result = RestoreSettingsOf(session, scan::UnitKind::Indicator);
        // Checked first, so these two blocks outrank the rest: a restore that took Ethernet and
        // others gives kReconnect, one that took only others gives kConfigurationTaken, and an
        // empty `taken` gives kNothingTaken.
        if (result.Took(Block::PcSide) || result.Took(Block::Ethernet))
            return int{indicator::IndicatorDialogs::kReconnect};
        return result.taken.empty() ? int{indicator::IndicatorDialogs::kNothingTaken}
                                    : int{indicator::IndicatorDialogs::kConfigurationTaken};
    };
    // Brings its own shared table along, so SharedConsoleDialogs runs twice for one indicator
    // console.
    dialogs.sensor = SensorConsoleDialogs();
    return dialogs;
}

// The tables are made inside the functions, not here, so only the console the user picks has its
// dialogs prepared.
CKalvioApp::Consoles AvailableConsoles() {
    CKalvioApp::Consoles consoles;
    // Who does the work is asked once, before the first console: every entry names them.
    // A user who declines still works; the entries then name no one.
    consoles.indicator = [] {
        options::EngineerOrAsk();
        indicator::CKalvioDlg(IndicatorConsoleDialogs()).RunModal();
    };
    consoles.sensor = [] {
        options::EngineerOrAsk();
        sensor::CDektaDlg(link::kDirectMode, SensorConsoleDialogs()).RunModal();
    };
    return consoles;
}

}  // namespace kalvio::app
