// Pictures of the browser and option dialogs as they run against the simulator, with the
// shipped Cyrillic names, and of the traffic monitor, rendered offscreen into the build tree (screens/) for a person
// to look at. The checks only make sure a picture was made.
#include <QDir>
#include <QImage>

#include <QAbstractItemView>
#include <QComboBox>

#include "resources/ids/ConnectionIds.h"
#include "resources/ids/DefaultSettingsIds.h"
#include "resources/ids/EthernetOptionsIds.h"
#include "resources/ids/RegisterReaderIds.h"
#include "resources/ids/SerialOptionsIds.h"
#include "resources/ids/TrafficMonitorIds.h"
#include "BrowserFixture.h"
#include "SimTraffic.h"
#include "FakeDeviceFolder.h"
#include "QtDriver.h"
#include "options/ConnectDlg.h"
#include "options/Options.h"
#include "options/OptionsDefault.h"
#include "monitor/TrafficMonitor.h"
#include "options/OptionsEthernet.h"
#include "ui/qt/DialogFont.h"
#include "ui/qt/Snapshot.h"
#include "registers/ReadRegister.h"

namespace kalvio::test {
namespace {

namespace script = ui::script;
using namespace ids;

// Returns void because ASSERT_TRUE leaves the function with a plain return; a failed assertion
// ends this call but not the script step or test that made it.
void SaveImage(const QImage& shot, const std::string& name) {
    const QDir dir(KALVIO_SCREENS_DIR);
    // Creates the folder with any missing parents, and also succeeds when it is already there.
    ASSERT_TRUE(QDir().mkpath(dir.path()));
    // A failed rendering gives a null image with width 0, which this catches before the save.
    EXPECT_GT(shot.width(), 100);
    EXPECT_TRUE(shot.save(dir.filePath(QString::fromStdString(name))));
}

// Draws the dialog as it stands when the step is reached, so it belongs after the waits that fill
// the dialog and before the step that closes it. The name is captured by value because the step
// outlives this call.
ui::Step Save(const std::string& name) {
    return script::Do([name](ui::Dialog& d) { SaveImage(qt::RenderDialog(d), name); });
}

class BrowserScreens : public BrowserTest, protected SimulatedUnit {};

TEST_F(BrowserScreens, ReaderOfBothUnits) {
    // The units are measured for one template, so they are set anew for each kind of dialog, and
    // before it opens.
    backend.SetUnits(qt::MeasureBaseUnits(resources::DialogTemplateById(register_reader::kTemplate)));
    for (const bool indicatorUnit : {false, true}) {
        UseShippedNames(indicatorUnit ? "RegValueBI.txt" : "RegValue.txt");
        Serve(indicatorUnit ? sim::Simulator::Indicator({5, 7, 9}) : sim::Simulator::Sensor(1), false,
              indicatorUnit ? link::kIndicatorMode : link::kDirectMode);
        const int mode = indicatorUnit ? link::kIndicatorMode : link::kDirectMode;
        // Twenty registers are requested and row 19 is the last of them, so the picture is taken
        // only when all the rows have their values.
        backend.OnOpen(register_reader::kTemplate,
                       {script::Type(register_reader::kCountField, "20"), script::Click(register_reader::kRead),
                        script::WaitUntil([](ui::Dialog& d) { return !d.Cell(register_reader::kList, 19, 2).empty(); }),
                        Save(indicatorUnit ? "register-reader-indicator.png" : "register-reader-sensor.png"),
                        script::Click(register_reader::kExit)});
        registers::CReadRegister reader(link.get(), mode);
        reader.nameFolders = {names};
        reader.RunModal();
        // RunModal has returned, so reading is over before the link goes away. The next pass gets
        // a link of its own from Serve.
        link->Close();
        link.reset();
    }
}

TEST_F(BrowserScreens, OptionDialogsInTheirModes) {
    // The mode number goes into the file name, so the three pictures do not overwrite one another.
    for (const int mode :
         {serial_options::kIndicatorComMode, serial_options::kLowerLineMode, serial_options::kSensorMode}) {
        backend.SetUnits(qt::MeasureBaseUnits(resources::DialogTemplateById(serial_options::kTemplate)));
        backend.OnOpen(serial_options::kTemplate,
                       {Save("serial-options-" + std::to_string(mode) + ".png"), script::Escape()});
        options::COptions(nullptr, mode).RunModal();
    }
    backend.SetUnits(qt::MeasureBaseUnits(resources::DialogTemplateById(ethernet_options::kTemplate)));
    backend.OnOpen(ethernet_options::kTemplate, {Save("ethernet-options.png"), script::Escape()});
    options::COptionsEthernet(nullptr).RunModal();
    backend.SetUnits(qt::MeasureBaseUnits(resources::DialogTemplateById(default_settings::kTemplate)));
    backend.OnOpen(default_settings::kTemplate, {Save("default-settings.png"), script::Click(default_settings::kExit)});
    options::COptionsDefault(nullptr).RunModal();
}

TEST_F(BrowserScreens, TrafficMonitorAfterExchangesWithBothTransports) {
    backend.SetUnits(qt::MeasureBaseUnits(resources::DialogTemplateById(traffic_monitor::kTemplate)));
    // Both lists live outside the step so that each link and its simulated unit stay alive until
    // the monitor has closed. Being declared second, `units` is destroyed first, which is why the
    // links are closed by hand at the end.
    std::vector<std::unique_ptr<link::CConnect>> links;
    std::vector<std::unique_ptr<sim::Simulator>> units;
    // Runs as the monitor's first step, so the exchanges take place while the monitor is already
    // open. They are made over the serial line first and then over TCP.
    const auto exchanges = script::Do([&](ui::Dialog&) {
        for (const bool tcp : {false, true}) {
            Serve(sim::Simulator::Indicator({5, 7, 9}), tcp);
            link::FrameBuffer reply{};
            link->ReadRegisters(0, 10, reply);
            link->ReadRegisters(500, 7, reply);
            const std::uint16_t route = 5;
            link->WriteRegisters(22, 1, &route);
            link->ReadRegisters(2000, 2, reply);
            // Serve stores into the same `link` and `unit` members on each pass, so the pair is
            // moved out before the next one takes its place.
            links.push_back(std::move(link));
            units.push_back(std::move(unit));
        }
    });
    // The refresh timer is fired by hand between the exchanges and the picture, so the script need
    // not wait for it to run out.
    backend.OnOpen(traffic_monitor::kTemplate, {exchanges, script::FireTimer(traffic_monitor::kRefreshTimer),
                                                Save("traffic-monitor.png"), script::Click(ui::kIdCancel)});
    monitor::CTrafficMonitor().RunModal();
    for (auto& l : links) l->Close();
}

TEST_F(BrowserScreens, ConnectionDialogWithTheLinesOfAMachine) {
    // Stands in for the machine's own serial devices, so the port list is the same wherever the
    // test runs. It has to outlive the dialog. Two of the five nodes also get a stable name, so
    // the picture shows entries with and without one.
    FakeDeviceFolder devices;
    for (const char* node : {"ttyS0", "ttyS1", "ttyUSB0", "ttyUSB1", "ttyACM0"}) devices.AddNode(node);
    devices.AddStableName("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "ttyUSB0");
    devices.AddStableName("usb-1a86_USB_Serial-if00-port0", "ttyUSB1");
    backend.SetUnits(qt::MeasureBaseUnits(resources::DialogTemplateById(connection::kTemplate)));
    backend.OnOpen(connection::kTemplate,
                   {script::Click(connection::kComRadio), script::Select(connection::kPortCombo, 8),
                    Save("connection.png"), script::Do([](ui::Dialog& d) {
                        // An open drop-down list is a window of its own and no part of the
                        // dialog's picture. A real Qt window is therefore built on the same
                        // dialog, and the list's own window is grabbed from it.
                        qt::DialogWindow window(d, nullptr);
                        window.show();
                        auto* ports = WidgetOf<QComboBox>(window, connection::kPortCombo);
                        ASSERT_NE(ports, nullptr);
                        ports->showPopup();
                        // Lets Qt handle the pending show and layout events, so that the list is
                        // in place before it is grabbed.
                        QApplication::processEvents();
                        SaveImage(ports->view()->window()->grab().toImage(), "connection-ports.png");
                        ports->hidePopup();
                    }),
                    script::Escape()});
    options::CConnectDlg().RunModal();
}

}  // namespace
}  // namespace kalvio::test
