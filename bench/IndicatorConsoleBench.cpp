// The indicator console polling an indicator unit with 21 units (20 sensor units and
// the new unit) over loopback TCP, in a real (offscreen) Qt window with real time: the
// window thread's longest stall, CPU time per minute of polling, resident memory, and
// the time from "Запустить" until every cell shows its values. Each cycle reads 147
// registers in two requests and updates all 21 cells. The indicator unit is kalvio-sim
// in a process of its own, so the CPU and memory figures are the console's alone.
//   KALVIO_BENCH_SECONDS  how long to poll (default 30)
#include <QApplication>

#include "ConsoleBench.h"
#include "indicator/KalvioDlg.h"
#include "model/IndicatorMap.h"
#include "ui/qt/QtBackend.h"
#include "resources/Resources.h"
#include "resources/ids/IndicatorConsoleIds.h"

using namespace kalvio;
namespace console_ids = kalvio::ids::indicator_console;

namespace {

bool EveryCellShowsValues(const ui::Dialog& console) {
    for (int cell = 0; cell < model::indicator::kCellCount; ++cell)
        if (console.Text(console_ids::Cell(cell).concentration) == "0") return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchEnvironment environment;
    std::string units;
    for (int id = 1; id <= 20; ++id) units += (id > 1 ? "," : "") + std::to_string(id);
    bench::SimulatorProcess unit(
        {"indicator", "--units", units, "--unit", "1", "--tcp", "127.0.0.1:0", "--profile", "sine 18 14 60"});
    const std::string address = unit.Reported("kalvio-sim: tcp on ");
    const auto colon = address.rfind(':');
    if (!unit.Ready() || colon == std::string::npos) return 1;
    environment.StoreSettings({{"TypeConnect", "2"},
                               {"AddressIP", address.substr(0, colon)},
                               {"PortEthernet", address.substr(colon + 1)},
                               {"NumberDevice", "1"}});

    QApplication app(argc, argv);
    resources::InstallResources();
    qt::QtBackend backend;
    indicator::CKalvioDlg console;
    return bench::MeasurePolling(
        console, console_ids::kStart, console_ids::kExit, [&] { return EveryCellShowsValues(console); },
        "indicator console polling 21 units over loopback TCP");
}
