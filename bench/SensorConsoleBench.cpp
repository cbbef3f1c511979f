// The sensor console polling a unit in a real (offscreen) Qt window with real time:
// the window thread's longest stall, CPU time per minute of polling, resident memory,
// and the time from "Запустить" to the first values shown. The unit is kalvio-sim in a
// process of its own, so the CPU and memory figures are the console's alone.
//   KALVIO_BENCH_SECONDS  how long to poll (default 30)
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include "link/ConnectionSettings.h"
#include "platform/RegistryKey.h"
#include "platform/qt/QtBackend.h"
#include "resources/Resources.h"
#include "sensor/Dekta.h"

using namespace kalvio::link;
using namespace kalvio::sensor;

using namespace kalvio;

namespace {

// kalvio-sim as a sensor unit with a moving concentration, on a pseudo-terminal whose
// path appears as a symlink at `port`.
pid_t StartSimulator(const std::filesystem::path& port) {
    const std::string program = KALVIO_SIM_PROGRAM, where = port.string();
    const char* args[] = {program.c_str(), "sensor", "--unit", "1", "--pty", where.c_str(),
                          "--profile", "sine 18 14 60", nullptr};
    // Its own report would mix with the figures.
    posix_spawn_file_actions_t quiet;
    ::posix_spawn_file_actions_init(&quiet);
    ::posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &quiet, nullptr, const_cast<char* const*>(args), environ);
    ::posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1;
    for (int i = 0; i < 500 && !std::filesystem::exists(port); ++i) ::usleep(10000);
    return std::filesystem::exists(port) ? pid : -1;
}

long ResidentKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size());
    return -1;
}

double CpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char pattern[] = "/tmp/kalvio-bench-XXXXXX";
    const std::filesystem::path dir = ::mkdtemp(pattern);
    ::setenv("KALVIO_CONFIG_HOME", dir.c_str(), 1);
    const char* secondsText = std::getenv("KALVIO_BENCH_SECONDS");
    const int seconds = secondsText && std::atoi(secondsText) > 0 ? std::atoi(secondsText) : 30;

    const std::filesystem::path path = dir / "unit";
    const pid_t unitPid = StartSimulator(path);
    if (unitPid <= 0) return 1;
    platform::RegistryKey key(kSettingsKeyName);
    key.CreateParent();
    key.Write({{"PortName", path.string()}, {"BaudRate", "9600"}, {"NumberDevice", "1"}, {"TypeConnect", "1"}});

    QApplication app(argc, argv);
    resources::InstallResources();
    qt::QtBackend backend;
    CDektaDlg console;

    QElapsedTimer clock;
    std::vector<qint64> gaps;
    qint64 startedAt = -1, firstValuesAt = -1, lastTick = -1, longestGap = 0;
    double cpuAtStart = 0;
    constexpr int kTickMs = 5;
    // A heartbeat on the window thread: any gap beyond its period is time the thread
    // could not serve the user.
    QTimer heartbeat;
    heartbeat.setInterval(kTickMs);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (lastTick >= 0) {
            gaps.push_back(now - lastTick - kTickMs);
            longestGap = std::max(longestGap, gaps.back());
        }
        lastTick = now;
        if (firstValuesAt < 0 && startedAt >= 0 && console.Text(kalvio::ids::sensor_console::kConcentrationField) != "0")
            firstValuesAt = now;
    });
    QTimer::singleShot(0, [&] {
        clock.start();
        heartbeat.start();
        cpuAtStart = CpuSeconds();
        startedAt = clock.elapsed();
        console.DeliverCommand(kalvio::ids::sensor_console::kStart);
    });
    QTimer::singleShot(seconds * 1000, [&] { console.DeliverCommand(kalvio::ids::sensor_console::kExit); });
    console.RunModal();
    const double cpu = CpuSeconds() - cpuAtStart;
    const double polled = clock.elapsed() / 1000.0;

    ::kill(unitPid, SIGTERM);
    ::waitpid(unitPid, nullptr, 0);
    std::filesystem::remove_all(dir);

    std::printf("sensor console polling a unit for %.1f s (offscreen Qt window, real time):\n", polled);
    std::sort(gaps.begin(), gaps.end());
    const qint64 p99 = gaps.empty() ? 0 : gaps[gaps.size() * 99 / 100];
    std::printf("  longest window-thread stall     %lld ms, 99th percentile %lld ms   (target < 20 ms;"
                " a busy machine adds its own)\n",
                static_cast<long long>(longestGap), static_cast<long long>(p99));
    std::printf("  CPU per minute of polling       %.2f s = %.2f %% of one core, 5 ms heartbeat included   (target < 2 %%)\n",
                cpu * 60.0 / polled, 100.0 * cpu / polled);
    std::printf("  resident memory                 %ld kB now, %ld kB peak   (target < 60 MB)\n", ResidentKb("VmRSS:"),
                ResidentKb("VmHWM:"));
    std::printf("  start to first values shown     %lld ms\n", static_cast<long long>(firstValuesAt - startedAt));
    return firstValuesAt >= 0 ? 0 : 1;
}
