// A whole scan of 247 addresses at each line speed, against its floor: what asking one
// address at a time on an RTU line takes, 247 times the request on the wire, the 3.5
// characters of silence a unit needs before it may answer, the answer delay allowed and
// one character. Two units answer on a simulated line that frames by silence, paced at
// the speed scanned; the rest of the addresses are silent.
#include <benchmark/benchmark.h>

#include <chrono>

#include "scan/LineScan.h"
#include "scan/ProbeTiming.h"
#include "sim/SharedLine.h"

namespace {

using kalvio::sim::Simulator;

class Quiet : public kalvio::scan::ScanObserver {
public:
    void Progress(int, int, int) override {}
    void Heard(const kalvio::scan::Found&) override { ++heard; }
    int heard = 0;
};

void BM_ScanOneSpeed(benchmark::State& state) {
    const int baud = static_cast<int>(state.range(0));
    kalvio::sim::SharedLine line;
    line.Add({Simulator::Kind::Indicator, 17, baud});
    line.Add({Simulator::Kind::Indicator, 200, baud});
    const std::string path = line.StartPty();
    Quiet quiet;
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        std::atomic<bool> run{true};
        const auto start = std::chrono::steady_clock::now();
        const auto result = kalvio::scan::ScanLine({path, {baud}, 1, 247}, run, quiet);
        spent += std::chrono::steady_clock::now() - start;
        if (!result.opened) state.SkipWithError(result.error.c_str());
    }
    const double floor = std::chrono::duration<double>(kalvio::scan::ScanFloor(baud)).count();
    const double each = std::chrono::duration<double>(spent).count() / static_cast<double>(state.iterations());
    state.counters["floor_s"] = floor;
    state.counters["ms_per_address"] = each * 1000.0 / 247.0;
    state.counters["x_floor"] = each / floor;
    state.counters["units"] = static_cast<double>(quiet.heard) / static_cast<double>(state.iterations());
    state.SetLabel("goal: within 1.5x the floor");
}

BENCHMARK(BM_ScanOneSpeed)
    ->Arg(19200)
    ->Arg(9600)
    ->Arg(4800)
    ->Arg(2400)
    ->Arg(1200)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
