// What a trend costs to open over the readings logs of one sensor unit, polled every
// 648 ms (4 million rows a month, 8 MB a day): a day and a month read cold (no summary
// yet), against reading the same files once as `cat` does; then what the window does
// afterwards with the summaries it keeps: a pan across the month, a zoom to an hour
// (from the rows), and the next read while the console appends.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "csv/CsvText.h"
#include "readings/ReadingRows.h"
#include "trends/TrendRead.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using kalvio::trends::Millis;

constexpr milliseconds kPoll{648};
constexpr int kDays = 30;
constexpr int kColumns = 1597;  // a wide window's plot, its boundaries off the minutes
const kalvio::trends::UnitKey kUnit{"kalvio-sensor", 0, 0};

Millis MillisOf(system_clock::time_point time) { return duration_cast<milliseconds>(time.time_since_epoch()).count(); }

// A month of files, written once for all the benchmarks and removed at exit.
struct Month {
    Month() {
        ::setenv("TZ", "MSK-3", 1);
        ::tzset();
        char pattern[] = "/tmp/kalvio-trends-bench-XXXXXX";
        folder = ::mkdtemp(pattern);
        start = system_clock::time_point(sys_days(2026y / 11 / 1) - 3h);  // local midnight
        kalvio::model::PollSnapshot s;
        s.threshold1 = 20;
        s.threshold2 = 40;
        std::string text;
        for (int day = 0; day < kDays; ++day) {
            const auto dayStart = start + days(day);
            const auto path = folder / ("kalvio-sensor-" + kalvio::csv::text::DayStamp(dayStart) + ".csv");
            text = std::string(kalvio::csv::text::kByteOrderMark) + kalvio::readings::rows::SensorHeader();
            for (auto time = dayStart; time < dayStart + days(1); time += kPoll) {
                // A sine an hour long that crosses both thresholds.
                s.concentration = 25 + 20 * std::sin(double(MillisOf(time) % 3600000) / 3600000 * 2 * M_PI);
                text += kalvio::readings::rows::SensorRow(time, s);
                ++rows;
            }
            std::ofstream(path, std::ios::binary) << text;
            files.push_back(path);
            bytes += text.size();
        }
    }
    ~Month() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
    system_clock::time_point start;
    std::vector<fs::path> files;
    std::size_t rows = 0;
    std::size_t bytes = 0;
};

Month& TheMonth() {
    static Month month;
    return month;
}

std::size_t Cat(const fs::path& path) {
    static std::vector<char> buffer(1 << 20);
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::size_t total = 0;
    for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) total += std::size_t(n);
    ::close(fd);
    return total;
}

std::optional<kalvio::trends::TrendView> Open(system_clock::time_point from, system_clock::time_point to,
                                              const kalvio::trends::TrendFiles* previous = nullptr) {
    const std::atomic<bool> run{true};
    return kalvio::trends::Read({TheMonth().folder, MillisOf(from), MillisOf(to), kColumns, {kUnit}}, previous, run,
                                {});
}

void CatDay(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Cat(TheMonth().files[14]));
}
BENCHMARK(CatDay)->Unit(benchmark::kMillisecond);

void CatMonth(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& file : TheMonth().files) benchmark::DoNotOptimize(Cat(file));
    state.counters["MB"] = double(TheMonth().bytes) / 1e6;
    state.counters["rows"] = double(TheMonth().rows);
}
BENCHMARK(CatMonth)->Unit(benchmark::kMillisecond)->Iterations(3);

void OpenDay(benchmark::State& state) {
    const auto from = TheMonth().start + days(14);
    for (auto _ : state) benchmark::DoNotOptimize(Open(from, from + days(1)));
}
BENCHMARK(OpenDay)->Unit(benchmark::kMillisecond);

double ResidentMB() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / 1e6;
}

void OpenMonth(benchmark::State& state) {
    const double before = ResidentMB();
    double held = 0;
    for (auto _ : state) {
        const auto view = Open(TheMonth().start, TheMonth().start + days(kDays));
        held = std::max(held, ResidentMB() - before);
    }
    // What the summaries and the columns of a month take while the window holds them.
    state.counters["heldMB"] = held;
}
BENCHMARK(OpenMonth)->Unit(benchmark::kMillisecond)->Iterations(3);

// The month's summaries kept: a pan by a day, and a zoom to an hour drawn from its rows.
void PanMonth(benchmark::State& state) {
    const auto month = Open(TheMonth().start, TheMonth().start + days(kDays));
    for (auto _ : state)
        benchmark::DoNotOptimize(Open(TheMonth().start + days(1), TheMonth().start + days(kDays + 1), &month->files));
}
BENCHMARK(PanMonth)->Unit(benchmark::kMillisecond);

void ZoomToAnHour(benchmark::State& state) {
    const auto month = Open(TheMonth().start, TheMonth().start + days(kDays));
    const auto from = TheMonth().start + days(14) + 10h;
    for (auto _ : state) benchmark::DoNotOptimize(Open(from, from + 1h, &month->files));
}
BENCHMARK(ZoomToAnHour)->Unit(benchmark::kMillisecond);

// A poll's row appended to the last day between reads of the month.
void ReadWhileAppended(benchmark::State& state) {
    const Month& m = TheMonth();
    auto view = Open(m.start, m.start + days(kDays));
    kalvio::model::PollSnapshot s;
    auto time = m.start + days(kDays) - 1s;
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(m.files.back(), std::ios::binary | std::ios::app) << kalvio::readings::rows::SensorRow(time, s);
        time += 1ms;
        state.ResumeTiming();
        view = Open(m.start, m.start + days(kDays), &view->files);
    }
}
BENCHMARK(ReadWhileAppended)->Unit(benchmark::kMillisecond);

}  // namespace

// The files are written before the first benchmark, so that none times their writing.
int main(int argc, char** argv) {
    TheMonth();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
