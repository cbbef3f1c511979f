// The sensor console polling a unit in a real (offscreen) Qt window with real time:
// the window thread's longest stall, CPU time per minute of polling, resident memory,
// and the time from "Запустить" to the first values shown. The unit is kalvio-sim in a
// process of its own, so the CPU and memory figures are the console's alone.
//   KALVIO_BENCH_SECONDS  how long to poll (default 30)
#include <QApplication>

#include "ConsoleBench.h"
#include "ui/qt/QtBackend.h"
#include "resources/Resources.h"
#include "resources/ids/SensorConsoleIds.h"
#include "sensor/Dekta.h"

using namespace kalvio;
namespace console_ids = kalvio::ids::sensor_console;

int main(int argc, char** argv) {
    bench::BenchEnvironment environment;
    // A sensor unit with a moving concentration on a pseudo-terminal linked at `port`.
    const std::string port = (environment.Folder() / "unit").string();
    const std::filesystem::path unitLog = environment.Folder() / "unit.log";
    bench::SimulatorProcess unit(
        {"sensor", "--unit", "1", "--pty", port, "--profile", "sine 18 14 60", "--log", unitLog.string()});
    if (!unit.Ready()) return 1;
    environment.StoreSettings({{"PortName", port}, {"BaudRate", "9600"}, {"NumberDevice", "1"}, {"TypeConnect", "1"}});

    QApplication app(argc, argv);
    resources::InstallResources();
    qt::QtBackend backend;
    sensor::CDektaDlg console;
    const int shown = bench::MeasurePolling(
        console, console_ids::kStart, console_ids::kExit,
        [&] { return console.Text(console_ids::kConcentrationField) != "0"; },
        "sensor console polling a unit over its serial line");
    bench::PrintPollPeriod(unitLog);
    return shown;
}
