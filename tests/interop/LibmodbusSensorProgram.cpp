// libmodbus-sensor: a sensor unit's record served by libmodbus, an independent Modbus
// stack, on a pseudo-terminal of its own until it is stopped. The Windows program under
// Wine polls it through a COM port linked to that terminal.
//   libmodbus-sensor LINK [CONCENTRATION]   (LINK: the path made to lead to the terminal)
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "LibmodbusUnit.h"
#include "PtyBridge.h"
#include "model/SensorMap.h"

namespace {

volatile std::sig_atomic_t stopped = 0;

void Stop(int) { stopped = 1; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fputs("usage: libmodbus-sensor LINK [CONCENTRATION]\n", stderr);
        return 2;
    }
    const std::filesystem::path link = argv[1];
    const double concentration = argc == 3 ? std::atof(argv[2]) : 19.51;
    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);

    kalvio::test::PtyBridge cable;
    modbus_t* ctx = modbus_new_rtu(cable.EndA().c_str(), 9600, 'N', 8, 1);
    if (ctx == nullptr || modbus_connect(ctx) != 0) {
        std::fprintf(stderr, "libmodbus-sensor: %s\n", modbus_strerror(errno));
        return 1;
    }
    namespace reg = kalvio::model::sensor;
    kalvio::test::LibmodbusUnit unit(ctx, 1);
    unit.Register(reg::kThreshold1) = 20;
    unit.Register(reg::kThreshold2) = 40;
    // Hundredths of a percent, as the unit keeps it.
    unit.Register(reg::kConcentration) = static_cast<std::uint16_t>(concentration * 100 + 0.5);
    unit.Serve();

    std::error_code ec;
    std::filesystem::remove(link, ec);
    std::filesystem::create_symlink(cable.EndB(), link, ec);
    if (ec) {
        std::fprintf(stderr, "libmodbus-sensor: %s: %s\n", link.c_str(), ec.message().c_str());
        return 1;
    }
    std::printf("libmodbus-sensor: ready on %s\n", cable.EndB().c_str());
    std::fflush(stdout);
    while (!stopped) ::pause();
    std::filesystem::remove(link, ec);
    return 0;
}
