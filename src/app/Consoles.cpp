#include "app/Consoles.h"

#include "app/AboutDlg.h"
#include "app/Help.h"
#include "app/LanguageDlg.h"
#include "app/ServiceRecord.h"
#include "indicator/KalvioDlg.h"
#include "journalview/JournalDlg.h"
#include "link/UnitModes.h"
#include "monitor/TrafficMonitor.h"
#include "options/ConnectDlg.h"
#include "options/Options.h"
#include "options/OptionsDefault.h"
#include "options/OptionsEthernet.h"
#include "options/ScanDlg.h"
#include "registers/ReadRegister.h"
#include "sensor/Dekta.h"
#include "service/Bc25Dlg.h"
#include "service/CalibDAC.h"
#include "service/InstalLevel.h"
#include "service/StartCalbADC.h"
#include "service/TestDAC.h"
#include "service/TestDacDEKTA05.h"
#include "service/TestDiskOut.h"
#include "service/WritePassword.h"

namespace kalvio::app {

namespace {

// What every console offers.
console::SharedDialogs SharedConsoleDialogs() {
    console::SharedDialogs shared;
    shared.registerReader = [](link::CConnect* link, int consoleMode) {
        registers::CReadRegister reader(link, consoleMode);
        reader.record = &ServiceRecord();
        reader.RunModal();
    };
    shared.serialOptions = [](link::CConnect* link, int dialogMode) {
        options::COptions dialog(link, dialogMode);
        dialog.record = &ServiceRecord();
        return dialog.RunModal();
    };
    shared.connect = [](int callerMode) {
        options::CConnectDlg dialog;
        dialog.callerMode = callerMode;
        return dialog.RunModal() == ui::kIdOk;
    };
    shared.lineScan = [](scan::UnitKind console) { return options::CScanDlg(console).RunModal() == ui::kIdOk; };
    shared.trafficMonitor = [] { monitor::CTrafficMonitor().RunModal(); };
    shared.serviceJournal = [] { journalview::CJournalDlg(journal::Journal(), KALVIO_VERSION).RunModal(); };
    shared.help = [] { OpenHelp(); };
    shared.language = [] { CLanguageDlg().RunModal(); };
    shared.about = [] { CAboutDlg().RunModal(); };
    shared.record = &ServiceRecord();
    return shared;
}

// For a dialog that changes the unit: its changes go to the service record.
template <class DialogClass>
void RunRecorded(link::CConnect* link) {
    DialogClass dialog;
    dialog.link = link;
    dialog.record = &ServiceRecord();
    dialog.RunModal();
}

}  // namespace

sensor::SensorServiceDialogs SensorConsoleDialogs() {
    sensor::SensorServiceDialogs services;
    services.shared = SharedConsoleDialogs();
    services.thresholds = RunRecorded<service::CInstalLevel>;
    services.adcCalibration = [](link::CConnect* link, sensor::SensorPolling& polling) {
        service::CStartCalbADC wizard;
        wizard.link = link;
        wizard.stopPolling = [&polling] { return polling.Stop(); };
        wizard.record = &ServiceRecord();
        wizard.RunModal();
    };
    services.dacCalibration = RunRecorded<service::CCalibDAC>;
    services.dacPercentTest = RunRecorded<service::CTestDAC>;
    services.dacCurrentTest = RunRecorded<service::CTestDacDekta05>;
    services.outputTest = [](link::CConnect* link, int consoleMode) {
        service::CTestDiskOut dialog;
        dialog.link = link;
        dialog.consoleMode = consoleMode;
        dialog.record = &ServiceRecord();
        dialog.RunModal();
    };
    services.password = [] {
        service::CWritePassword dialog;
        dialog.mode = 1;
        return dialog.RunModal() == ui::kIdOk;
    };
    return services;
}

indicator::IndicatorDialogs IndicatorConsoleDialogs() {
    indicator::IndicatorDialogs dialogs;
    dialogs.shared = SharedConsoleDialogs();
    // The indicator unit's own option dialogs; the console reconnects when they return 1.
    dialogs.ethernetOptions = [](link::CConnect* link) {
        options::COptionsEthernet dialog(link);
        dialog.record = &ServiceRecord();
        return dialog.RunModal();
    };
    dialogs.defaults = [](link::CConnect* link) {
        options::COptionsDefault dialog(link);
        dialog.record = &ServiceRecord();
        return dialog.RunModal();
    };
    // The address dialog of the new unit the indicator unit found at 25.
    dialogs.newUnitAddress = [](link::CConnect* link, int foundAddress, const std::function<int(int)>& selectUnit) {
        service::CBc25Dlg dialog;
        dialog.link = link;
        dialog.currentAddress = foundAddress;
        dialog.selectUnit = selectUnit;
        dialog.record = &ServiceRecord();
        dialog.RunModal();
    };
    dialogs.sensor = SensorConsoleDialogs();
    return dialogs;
}

CKalvioApp::Consoles AvailableConsoles() {
    CKalvioApp::Consoles consoles;
    consoles.indicator = [] { indicator::CKalvioDlg(IndicatorConsoleDialogs()).RunModal(); };
    consoles.sensor = [] { sensor::CDektaDlg(link::kDirectMode, SensorConsoleDialogs()).RunModal(); };
    return consoles;
}

}  // namespace kalvio::app
