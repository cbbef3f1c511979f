// What an open traffic monitor costs the link: exchanges per second over loopback TCP
// against an instantly answering simulated indicator unit, with the monitor closed and
// open, in alternating rounds so that a busy machine weighs on both alike. A watcher
// takes and decodes the frames every 200 ms, as the window does.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "link/ConnectionSettings.h"
#include "link/TcpLink.h"
#include "link/TrafficTap.h"
#include "monitor/FrameText.h"
#include "platform/RegistryKey.h"
#include "platform/Sleeper.h"
#include "sim/Simulator.h"

using namespace kalvio;
using Clock = std::chrono::steady_clock;

namespace {

// The link's fixed waits would hide any cost; an instant unit needs none.
class NoSleeper : public platform::Sleeper {
public:
    void Sleep(std::chrono::milliseconds) override {}
};

constexpr int kExchangesPerRound = 4000;
constexpr int kRounds = 15;

double ExchangesPerSecond(link::CConnect& link) {
    link::FrameBuffer reply{};
    const auto start = Clock::now();
    for (int i = 0; i < kExchangesPerRound; ++i)
        if (!link.ReadRegisters(500, 21, reply)) std::exit(1);
    return kExchangesPerRound / std::chrono::duration<double>(Clock::now() - start).count();
}

// The window's share while the monitor is open: take what came, decode it, drop it.
class Watcher {
public:
    Watcher()
        : thread_([this] {
              std::uint64_t next = 0;
              while (running_) {
                  for (const auto& frame : link::Traffic().Take(next))
                      shown_ += monitor::HexText(frame).size() + monitor::Decoded(frame).size();
                  std::this_thread::sleep_for(std::chrono::milliseconds(200));
              }
          }) {}
    ~Watcher() {
        running_ = false;
        thread_.join();
    }

private:
    std::atomic<bool> running_{true};
    std::size_t shown_ = 0;  // what the window would have drawn
    std::thread thread_;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Nanoseconds a link spends handing one frame to an open monitor.
double RecordCost() {
    constexpr int kCalls = 2000000;
    const std::uint8_t frame[12] = {0, 0, 0, 0, 0, 6, 1, 3, 1, 244, 0, 21};
    link::TrafficTap tap;
    for (const bool open : {false, true}) {
        if (open) tap.Listen();
        const auto start = Clock::now();
        for (int i = 0; i < kCalls; ++i)
            tap.Record(link::TrafficFrame::Direction::Sent, link::TrafficFrame::Transport::Tcp, frame, sizeof frame);
        const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kCalls;
        std::printf("  one frame handed to the tap, monitor %s: %.1f ns\n", open ? "open" : "closed", ns);
        if (open) return ns;
    }
    return 0;
}

}  // namespace

int main() {
    // Loopback only, and a private settings file.
    ::setenv("KALVIO_LOOPBACK_ONLY", "1", 1);
    char pattern[] = "/tmp/kalvio-bench-XXXXXX";
    const std::filesystem::path dir = ::mkdtemp(pattern);
    ::setenv("KALVIO_CONFIG_HOME", dir.c_str(), 1);

    auto unit = sim::Simulator::Indicator();
    const int port = unit->StartTcp("127.0.0.1:0");
    if (port <= 0) return 1;
    platform::RegistryKey key(link::kSettingsKeyName);
    key.CreateParent();
    key.Write({{"TypeConnect", "2"},
               {"AddressIP", "127.0.0.1"},
               {"PortEthernet", std::to_string(port)},
               {"NumberDevice", "1"}});
    NoSleeper noSleeper;
    platform::InstallSleeper(&noSleeper);

    link::CTcpLink link;
    if (!link.Open()) return 1;
    ExchangesPerSecond(link);  // warm up
    std::vector<double> closed, open, costs;
    // The watcher runs in both modes, so that only the monitor's own work differs; the
    // order flips each round, and each round compares its own pair, so that a machine
    // that slows down or speeds up between rounds weighs on both alike.
    Watcher watcher;
    for (int round = 0; round < kRounds; ++round) {
        double rate[2] = {};
        for (const bool listening : {round % 2 == 0, round % 2 != 0}) {
            if (listening) link::Traffic().Listen();
            rate[listening] = ExchangesPerSecond(link);
            link::Traffic().Stop();
        }
        closed.push_back(rate[0]);
        open.push_back(rate[1]);
        costs.push_back(100.0 * (1.0 - rate[1] / rate[0]));
    }
    link.Close();
    platform::InstallSleeper(nullptr);
    unit.reset();
    std::filesystem::remove_all(dir);

    std::printf("link throughput, loopback TCP, instant simulated indicator unit, 21 registers per read\n");
    std::printf("(medians of %d rounds of %d exchanges each way):\n", kRounds, kExchangesPerRound);
    std::printf("  monitor closed: %.0f exchanges/s\n", Median(closed));
    std::printf("  monitor open:   %.0f exchanges/s\n", Median(open));
    std::printf("  cost of the open monitor, round by round: %.2f %% (goal: under 2 %%)\n", Median(costs));
    const double recordNs = RecordCost();
    // Two frames per exchange; the decoding runs on the window's thread, not the link's.
    std::printf("  the link's own share: %.2f %% of an exchange\n", 100.0 * 2 * recordNs * 1e-9 * Median(closed));
    return 0;
}
