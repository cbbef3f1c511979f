// What one serial exchange costs beyond its fixed parts: the wait after the request and
// the line silence that ends the reply. Measured against an instant unit on a
// pseudo-terminal with real sleeping.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "ModbusReplies.h"
#include "ScriptedPeer.h"
#include "link/ComPort.h"
#include "link/ConnectionSettings.h"
#include "platform/RegistryKey.h"

using namespace kalvio::link;

using namespace kalvio;
using Clock = std::chrono::steady_clock;

int main() {
    char pattern[] = "/tmp/kalvio-bench-XXXXXX";
    const std::filesystem::path dir = ::mkdtemp(pattern);
    ::setenv("KALVIO_CONFIG_HOME", dir.c_str(), 1);

    test::ScriptedRtuPeer unit([](const test::Bytes& request) {
        const auto r = test::ParseRtu(request);
        return test::PeerReply::Of(test::RtuReadReply(r.unit, std::vector<std::uint16_t>(r.count, 0x1234)));
    });
    platform::RegistryKey key(kSettingsKeyName);
    key.CreateParent();
    key.Write({{"PortName", unit.Path()}, {"BaudRate", "9600"}, {"NumberDevice", "1"}});

    CComPort link;
    if (!link.Open()) return 1;
    constexpr double kFixedMs = 100 + 50;  // wait for N <= 60, then the silence that ends a read
    std::vector<double> overheads;
    FrameBuffer reply{};
    for (int i = 0; i < 25; ++i) {
        const auto start = Clock::now();
        if (!link.ReadRegisters(0, 32, reply)) return 1;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        overheads.push_back(ms - kFixedMs);
    }
    link.Close();
    std::sort(overheads.begin(), overheads.end());
    std::printf("serial exchange overhead beyond 100 ms wait + 50 ms silence (32 registers, %zu runs):\n",
                overheads.size());
    std::printf("  median %.2f ms, min %.2f ms, max %.2f ms\n", overheads[overheads.size() / 2], overheads.front(),
                overheads.back());
    std::filesystem::remove_all(dir);
    return 0;
}
