#pragma once
// What the console benchmarks share: a private settings folder, the simulator in a
// process of its own (so the CPU and memory figures are the console's alone), the
// window thread's heartbeat and the figures they print.
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QTimer>

namespace kalvio::ui {
class Dialog;
}  // namespace kalvio::ui

namespace kalvio::test {
class ChildProcess;
}  // namespace kalvio::test

namespace kalvio::bench {

// A settings folder of its own, loopback-only connections, an offscreen window;
// removed when the benchmark ends.
class BenchEnvironment {
public:
    BenchEnvironment();
    ~BenchEnvironment();
    const std::filesystem::path& Folder() const { return folder_; }
    // KALVIO_BENCH_SECONDS, default 30.
    static int Seconds();
    // The stored connection values the console reads.
    void StoreSettings(const std::vector<std::pair<std::string, std::string>>& values) const;

private:
    std::filesystem::path folder_;
};

// kalvio-sim with `args`, its report read up to "kalvio-sim: ready"; stopped by the destructor.
class SimulatorProcess {
public:
    explicit SimulatorProcess(const std::vector<std::string>& args);
    ~SimulatorProcess();
    bool Ready() const { return ready_; }
    // The line of its report that starts with `prefix`, without the prefix; "" when none.
    std::string Reported(const std::string& prefix) const;

private:
    std::unique_ptr<test::ChildProcess> process_;
    bool ready_ = false;
};

// A 5 ms heartbeat on the window thread: any gap beyond its period is time the thread
// could not serve the user. `onTick` runs on each beat with the time since Start.
class WindowHeartbeat {
public:
    static constexpr int kTickMs = 5;
    explicit WindowHeartbeat(std::function<void(qint64 now)> onTick);
    void Start();
    qint64 Elapsed() const { return clock_.elapsed(); }
    qint64 Longest() const { return longest_; }
    // The longest stall since the last call.
    qint64 TakeLongest();
    qint64 Percentile99() const;

private:
    std::function<void(qint64)> onTick_;
    QElapsedTimer clock_;
    QTimer timer_;
    // Counts of gaps by whole milliseconds, the last holding all longer: a week of beats
    // must not grow the memory it measures.
    std::array<long, 1001> gapCounts_{};
    qint64 last_ = -1, longest_ = 0, longestSinceTaken_ = 0;
};

// A field of /proc/self/status ("VmRSS:", "Threads:"), -1 when absent.
long ProcessStatusKb(const char* field);

// Runs `console` modally with the heartbeat going: `startCommand` at once, `exitCommand`
// after BenchEnvironment::Seconds(). Then prints, under `what`, the longest stalls, the
// CPU while polling, resident memory and the time until `valuesShown` first held.
// Non-zero when values were never shown.
int MeasurePolling(ui::Dialog& console, int startCommand, int exitCommand, const std::function<bool()>& valuesShown,
                   const char* what);

// Prints the median time between a unit's receipts of the console's poll request (its
// first request) from the unit's traffic log (kalvio-sim --log).
void PrintPollPeriod(const std::filesystem::path& unitLog);

}  // namespace kalvio::bench
