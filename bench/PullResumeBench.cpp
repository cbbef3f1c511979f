// How soon polling resumes after a pulled USB adapter comes back, without a click: the
// time from the port's return (the simulated adapter's pseudo-terminal back under its
// name) to the first values the sensor console's worker hands over, with watch mode off
// and on, real time throughout.
//   KALVIO_BENCH_ROUNDS  pulls per mode (default 10)
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "ConsoleBench.h"
#include "console/ConsoleSession.h"
#include "link/UnitModes.h"
#include "sensor/SensorPolling.h"
#include "sim/Simulator.h"

using namespace kalvio;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

// What the worker handed over, as the window would see it.
class Handed {
public:
    void Take(const sensor::PollEvent& event) {
        std::lock_guard lock(mutex_);
        if (event.kind == sensor::PollEvent::Kind::Snapshot) {
            ++snapshots_;
            lastSnapshot_ = Clock::now();
        }
        changed_.notify_all();
    }
    int Snapshots() {
        std::lock_guard lock(mutex_);
        return snapshots_;
    }
    // Waits (bounded) for the snapshot after the `seen`-th; its time, or none.
    bool WaitPast(int seen, Clock::time_point& at) {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, 20s, [&] { return snapshots_ > seen; })) return false;
        at = lastSnapshot_;
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int snapshots_ = 0;
    Clock::time_point lastSnapshot_{};
};

int Rounds() {
    const char* text = std::getenv("KALVIO_BENCH_ROUNDS");
    return text && std::atoi(text) > 0 ? std::atoi(text) : 10;
}

// Resume times in milliseconds, one per pull; empty when polling never resumed.
std::vector<double> Measure(sim::Simulator& unit, bool watch, const bench::BenchEnvironment& environment,
                            const std::string& port) {
    environment.StoreSettings({{"PortName", port},
                               {"BaudRate", "9600"},
                               {"NumberDevice", "1"},
                               {"TypeConnect", "1"},
                               {"WatchMode", watch ? "1" : "0"}});
    Handed handed;
    console::ConsoleSession session(link::kDirectMode);
    sensor::SensorPolling polling(session, [&](const sensor::PollEvent& e) { handed.Take(e); });
    polling.StartPolling();
    std::vector<double> times;
    Clock::time_point at;
    for (int round = 0; round < Rounds(); ++round) {
        if (!handed.WaitPast(handed.Snapshots(), at)) break;
        unit.PullAdapter();
        // Long enough for the worker to find the port gone and wait for it.
        std::this_thread::sleep_for(700ms);
        const int before = handed.Snapshots();
        std::string error;
        const Clock::time_point back = Clock::now();
        if (!unit.PutBackAdapter(&error)) {
            std::fprintf(stderr, "cannot put the adapter back: %s\n", error.c_str());
            break;
        }
        if (!handed.WaitPast(before, at)) break;
        times.push_back(std::chrono::duration<double, std::milli>(at - back).count());
    }
    polling.Stop();
    return times;
}

}  // namespace

int main() {
    bench::BenchEnvironment environment;
    // A device folder of its own: the device watch sees the adapter's name come and go there.
    const std::filesystem::path devices = environment.Folder() / "dev";
    std::filesystem::create_directories(devices);
    ::setenv("KALVIO_DEVICE_ROOT", devices.c_str(), 1);
    const std::string port = (devices / "ttyUSB0").string();
    auto unit = sim::Simulator::Sensor(1);
    std::string error;
    if (unit->StartPty(port, 9600, &error).empty()) {
        std::fprintf(stderr, "no simulated unit: %s\n", error.c_str());
        return 1;
    }
    std::printf("sensor console, adapter pulled and put back %d times per mode:\n", Rounds());
    int failed = 0;
    for (const bool watch : {false, true}) {
        std::vector<double> times = Measure(*unit, watch, environment, port);
        if (static_cast<int>(times.size()) < Rounds()) {
            std::printf("  watch mode %-3s: polling did not resume after pull %zu\n", watch ? "on" : "off",
                        times.size() + 1);
            failed = 1;
            continue;
        }
        std::sort(times.begin(), times.end());
        std::printf("  watch mode %-3s: first values %.0f ms after the port's return (median), %.0f ms at most\n",
                    watch ? "on" : "off", times[times.size() / 2], times.back());
    }
    return failed;
}
