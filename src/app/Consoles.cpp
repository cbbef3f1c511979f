#include "app/Consoles.h"

#include "app/AboutDlg.h"
#include "app/Help.h"
#include "indicator/IndicatorDialogs.h"
#include "indicator/KalvioDlg.h"
#include "link/UnitModes.h"
#include "monitor/TrafficMonitor.h"
#include "platform/MessageSink.h"
#include "options/Options.h"
#include "options/OptionsDefault.h"
#include "options/OptionsEthernet.h"
#include "options/ScanDlg.h"
#include "registers/ReadRegister.h"
#include "sensor/Dekta.h"
#include "sensor/ServiceDialogs.h"
#include "service/Bc25Dlg.h"
#include "service/CalibDAC.h"
#include "service/InstalLevel.h"
#include "service/StartCalbADC.h"
#include "service/TestDAC.h"
#include "service/TestDacDEKTA05.h"
#include "service/TestDiskOut.h"

namespace kalvio::app {

namespace {

// The shell's commands that a console offers; consoles never include the shell.
template <class Table>
void LendShellCommands(Table& services) {
    services.help = [] { OpenHelp(); };
    services.about = [] { CAboutDlg().RunModal(); };
    services.trafficMonitor = [] { monitor::CTrafficMonitor().RunModal(); };
    services.lineScan = [] { return options::CScanDlg().RunModal(); };
}

template <class Table>
void LendDeviceDialogs(Table& services) {
    services.registerReader = [](link::CConnect* link, int consoleMode) {
        registers::CReadRegister(link, consoleMode).RunModal();
    };
    services.serialOptions = [](link::CConnect* link, int dialogMode) {
        return options::COptions(link, dialogMode).RunModal();
    };
}

// The indicator unit's own option dialogs; the console reconnects when they return 1.
void LendIndicatorOptions(indicator::IndicatorDialogs& dialogs) {
    dialogs.ethernetOptions = [](link::CConnect* link) { return options::COptionsEthernet(link).RunModal(); };
    dialogs.defaults = [](link::CConnect* link) { return options::COptionsDefault(link).RunModal(); };
}

// The address dialog of the new unit the indicator unit found at 25.
void LendNewUnitAddress(indicator::IndicatorDialogs& dialogs) {
    dialogs.newUnitAddress = [](link::CConnect* link, int foundAddress, const std::function<int(int)>& selectUnit) {
        service::CBc25Dlg dialog;
        dialog.link = link;
        dialog.currentAddress = foundAddress;
        dialog.selectUnit = selectUnit;
        dialog.RunModal();
    };
}

template <class DialogClass>
void RunWithLink(link::CConnect* link) {
    DialogClass dialog;
    dialog.link = link;
    dialog.RunModal();
}

// The service procedures the sensor console opens, whatever way it reaches its unit.
void LendServiceProcedures(sensor::SensorServiceDialogs& services) {
    services.thresholds = RunWithLink<service::CInstalLevel>;
    services.adcCalibration = [](link::CConnect* link, sensor::SensorPolling& polling) {
        service::CStartCalbADC wizard;
        wizard.link = link;
        wizard.stopPolling = [&polling] { return polling.Stop(); };
        wizard.RunModal();
    };
    services.dacCalibration = RunWithLink<service::CCalibDAC>;
    services.dacPercentTest = RunWithLink<service::CTestDAC>;
    services.dacCurrentTest = RunWithLink<service::CTestDacDekta05>;
    services.outputTest = [](link::CConnect* link, int consoleMode) {
        service::CTestDiskOut dialog;
        dialog.link = link;
        dialog.consoleMode = consoleMode;
        dialog.RunModal();
    };
}

}  // namespace

CKalvioApp::Consoles AvailableConsoles() {
    LendShellCommands(sensor::ServiceDialogs());
    LendDeviceDialogs(sensor::ServiceDialogs());
    LendServiceProcedures(sensor::ServiceDialogs());
    LendShellCommands(indicator::Dialogs());
    LendDeviceDialogs(indicator::Dialogs());
    LendIndicatorOptions(indicator::Dialogs());
    LendNewUnitAddress(indicator::Dialogs());
    indicator::Dialogs().notAvailable = [] { platform::ShowMessage(CKalvioApp::kNotAvailable); };
    CKalvioApp::Consoles consoles;
    consoles.indicator = [] {
        indicator::CKalvioDlg console;
        console.RunModal();
    };
    consoles.sensor = [] {
        sensor::CDektaDlg console(link::kDirectMode);
        console.RunModal();
    };
    return consoles;
}

}  // namespace kalvio::app
