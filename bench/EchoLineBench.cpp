// What echo removal costs: the period of the sensor console's poll read (32 registers)
// on a line whose RS-485 adapter echoes every request, with the option on, against the
// same unit on a clean line. Real sleeping, a line paced at 9600 baud.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "link/ComPort.h"
#include "link/ConnectionSettings.h"
#include "link/LineOptions.h"
#include "platform/RegistryKey.h"
#include "sim/Simulator.h"

using namespace kalvio;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kReads = 25;

// The median time of one poll read, or a negative value when a read failed.
double MedianReadMs(const sim::LineFaults& line, bool echoRemoval) {
    auto unit = sim::Simulator::Sensor(1);
    std::string error;
    const std::string path = unit->StartPty({}, -1, &error, line);
    if (path.empty()) return -1;
    platform::RegistryKey key(link::kSettingsKeyName);
    key.Write({{"PortName", path},
               {"BaudRate", "9600"},
               {"NumberDevice", "1"},
               {link::line_option_names::kAdapterEcho, echoRemoval ? "1" : "0"}});
    link::CComPort port;
    if (!port.Open()) return -1;
    std::vector<double> ms;
    link::FrameBuffer reply{};
    for (int i = 0; i < kReads; ++i) {
        const auto start = Clock::now();
        if (!port.ReadRegisters(0, 32, reply)) return -1;
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    port.Close();
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

}  // namespace

int main() {
    char pattern[] = "/tmp/kalvio-bench-XXXXXX";
    const std::filesystem::path dir = ::mkdtemp(pattern);
    ::setenv("KALVIO_CONFIG_HOME", dir.c_str(), 1);
    platform::RegistryKey(link::kSettingsKeyName).CreateParent();

    const double clean = MedianReadMs({}, false);
    const double echoing = MedianReadMs({.echo = true}, true);
    const double echoingLatency = MedianReadMs({.echo = true, .latencyMs = 16}, true);
    std::filesystem::remove_all(dir);
    if (clean < 0 || echoing < 0 || echoingLatency < 0) {
        std::printf("a poll read failed\n");
        return 1;
    }
    std::printf("poll read of 32 registers at 9600 baud, median of %d:\n", kReads);
    std::printf("  clean line                                    %.1f ms\n", clean);
    std::printf("  echoing adapter, echo removal on              %.1f ms (%.2fx)\n", echoing, echoing / clean);
    std::printf("  echoing adapter, 16 ms latency timer, removal %.1f ms (%.2fx)\n", echoingLatency,
                echoingLatency / clean);
    return 0;
}
