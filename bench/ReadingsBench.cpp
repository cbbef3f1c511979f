// What one poll's readings cost the polling thread: a row appended to the file directly
// (one write of one line) against a row handed to the log's queue, whose writer does
// the write. Also what a row costs to format.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "csv/CsvText.h"
#include "csv/DailyCsvFile.h"
#include "readings/ReadingRows.h"
#include "readings/ReadingsLog.h"

namespace {

namespace fs = std::filesystem;
using namespace kalvio::readings;

struct Scratch {
    Scratch() {
        char pattern[] = "/tmp/kalvio-readings-bench-XXXXXX";
        folder = ::mkdtemp(pattern);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
};

const std::string kDay = "2026-12-15";

std::string SampleRow() {
    kalvio::model::PollSnapshot s;
    s.threshold1 = 20;
    s.threshold2 = 40;
    s.concentration = 12.56f;
    s.adcCode1 = 1234;
    s.adcCode2 = 4321;
    s.dacCode = 2048;
    return rows::SensorRow(std::chrono::system_clock::now(), s);
}

void FormatSensorRow(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SampleRow());
}
BENCHMARK(FormatSensorRow);

void AppendRowDirectly(benchmark::State& state) {
    Scratch scratch;
    kalvio::csv::DailyCsvFile file(scratch.folder, "bench", rows::SensorHeader());
    const std::string row = SampleRow();
    for (auto _ : state)
        if (file.Append(kDay, row) != 0) state.SkipWithError("write failed");
}
BENCHMARK(AppendRowDirectly);

void QueueRowForTheWriter(benchmark::State& state) {
    Scratch scratch;
    ReadingsLog log;
    if (log.Start(scratch.folder, "bench", rows::SensorHeader(), kDay, {}) != 0) state.SkipWithError("start failed");
    const std::string row = SampleRow();
    for (auto _ : state) {
        if (log.Add(kDay, {row})) continue;
        // Far faster than any poll: let the writer catch up, outside the timing, so the
        // figure is that of a queue with room, as polling sees it.
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        state.ResumeTiming();
    }
    log.Stop();
    state.counters["dropped"] = static_cast<double>(log.DroppedLines());
}
BENCHMARK(QueueRowForTheWriter);

}  // namespace

BENCHMARK_MAIN();
