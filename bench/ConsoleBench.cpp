#include "ConsoleBench.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <csignal>
#include <sstream>
#include <utility>
#include <sys/resource.h>

#include "ChildProcess.h"
#include "link/ConnectionSettings.h"
#include "platform/RegistryKey.h"
#include "ui/Dialog.h"
#include "sim/PollPeriod.h"

namespace kalvio::bench {

BenchEnvironment::BenchEnvironment() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Whatever the stored values say, no benchmark reaches past loopback.
    ::setenv("KALVIO_LOOPBACK_ONLY", "1", 1);
    char pattern[] = "/tmp/kalvio-bench-XXXXXX";
    folder_ = ::mkdtemp(pattern);
    ::setenv("KALVIO_CONFIG_HOME", folder_.c_str(), 1);
}

BenchEnvironment::~BenchEnvironment() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

int BenchEnvironment::Seconds() {
    const char* text = std::getenv("KALVIO_BENCH_SECONDS");
    return text && std::atoi(text) > 0 ? std::atoi(text) : 30;
}

void BenchEnvironment::StoreSettings(const std::vector<std::pair<std::string, std::string>>& values) const {
    platform::RegistryKey key(link::kSettingsKeyName);
    key.CreateParent();
    key.Write(values);
}

SimulatorProcess::SimulatorProcess(const std::vector<std::string>& args) {
    std::vector<std::string> argv{KALVIO_SIM_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    process_ = std::make_unique<test::ChildProcess>(argv);
    ready_ = process_->Started() && process_->WaitForOutput("kalvio-sim: ready\n", std::chrono::seconds(5));
}

SimulatorProcess::~SimulatorProcess() {
    // Stopped as a user would, so it removes its pseudo-terminal's link.
    process_->Signal(SIGTERM);
    process_->Wait(std::chrono::seconds(5));
}

std::string SimulatorProcess::Reported(const std::string& prefix) const {
    std::istringstream report(process_->Output());
    for (std::string line; std::getline(report, line);)
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    return "";
}

WindowHeartbeat::WindowHeartbeat(std::function<void(qint64 now)> onTick) : onTick_(std::move(onTick)) {
    timer_.setInterval(kTickMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        const qint64 now = clock_.elapsed();
        if (last_ >= 0) {
            const qint64 gap = std::max<qint64>(now - last_ - kTickMs, 0);
            ++gapCounts_[std::min<std::size_t>(static_cast<std::size_t>(gap), gapCounts_.size() - 1)];
            longest_ = std::max(longest_, gap);
            longestSinceTaken_ = std::max(longestSinceTaken_, gap);
        }
        last_ = now;
        if (onTick_) onTick_(now);
    });
}

void WindowHeartbeat::Start() {
    clock_.start();
    timer_.start();
}

qint64 WindowHeartbeat::TakeLongest() { return std::exchange(longestSinceTaken_, 0); }

qint64 WindowHeartbeat::Percentile99() const {
    long total = 0;
    for (const long count : gapCounts_) total += count;
    long seen = 0;
    for (std::size_t gap = 0; gap < gapCounts_.size(); ++gap)
        if ((seen += gapCounts_[gap]) > total * 99 / 100) return static_cast<qint64>(gap);
    return 0;
}

long ProcessStatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size());
    return -1;
}

namespace {

double CpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int MeasurePolling(ui::Dialog& console, int startCommand, int exitCommand, const std::function<bool()>& valuesShown,
                   const char* what) {
    qint64 firstValuesAt = -1;
    WindowHeartbeat heartbeat([&](qint64 now) {
        if (firstValuesAt < 0 && valuesShown()) firstValuesAt = now;
    });
    double cpuAtStart = 0;
    QTimer::singleShot(0, [&] {
        heartbeat.Start();
        cpuAtStart = CpuSeconds();
        console.DeliverCommand(startCommand);
    });
    QTimer::singleShot(BenchEnvironment::Seconds() * 1000, [&] { console.DeliverCommand(exitCommand); });
    console.RunModal();
    const double cpu = CpuSeconds() - cpuAtStart;
    const double polled = heartbeat.Elapsed() / 1000.0;

    std::printf("%s for %.1f s (offscreen Qt window, real time):\n", what, polled);
    std::printf(
        "  longest window-thread stall     %lld ms, 99th percentile %lld ms   (target < 20 ms;"
        " a busy machine adds its own)\n",
        static_cast<long long>(heartbeat.Longest()), static_cast<long long>(heartbeat.Percentile99()));
    std::printf(
        "  CPU per minute of polling       %.2f s = %.2f %% of one core, 5 ms heartbeat included   (target < 2 %%)\n",
        cpu * 60.0 / polled, 100.0 * cpu / polled);
    std::printf("  resident memory                 %ld kB now, %ld kB peak   (target < 60 MB)\n",
                ProcessStatusKb("VmRSS:"), ProcessStatusKb("VmHWM:"));
    std::printf("  start to first values shown     %lld ms\n", static_cast<long long>(firstValuesAt));
    return firstValuesAt >= 0 ? 0 : 1;
}

void PrintPollPeriod(const std::filesystem::path& unitLog) {
    std::ifstream log(unitLog);
    if (const auto period = sim::MeasurePollPeriod(log))
        std::printf("  poll period                     %.0f ms, the median of %zu periods (request %s)\n",
                    period->milliseconds, period->gaps, period->request.c_str());
}

}  // namespace kalvio::bench
