// Each console through a week of polling in minutes: a real (offscreen) Qt window
// polling kalvio-sim (sensor: RTU on a pseudo-terminal; indicator: loopback TCP) with every wait skipped and a wall
// clock that moves a simulated day every KALVIO_BENCH_WAITS_PER_DAY waits, with the readings log on, the event log on,
// the graph (sensor console) and the traffic monitor open. Prints resident memory, open descriptors, threads, the
// window thread's longest stall and the readings files written, at the start and after every simulated day.
//   KALVIO_BENCH_WAITS_PER_DAY  skipped waits per simulated day (default 1500; a poll
//                               cycle asks for about two: its reply and its pause; the
//                               serial line keeps its real silence, so the sensor
//                               console's week takes about 5 minutes, the indicator's 2)
//   KALVIO_BENCH_MONITOR=0      leaves the traffic monitor closed, to tell its share
//   argument: sensor | indicator (default both, one after the other)
#include <QApplication>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "ConsoleBench.h"
#include "console/EventFeed.h"
#include "indicator/KalvioDlg.h"
#include "monitor/TrafficMonitor.h"
#include "platform/Sleeper.h"
#include "platform/WallClock.h"
#include "resources/Resources.h"
#include "resources/ids/IndicatorConsoleIds.h"
#include "resources/ids/ReadingsLogIds.h"
#include "resources/ids/SensorConsoleIds.h"
#include "sensor/Dekta.h"
#include "ui/qt/QtBackend.h"

using namespace kalvio;
namespace fs = std::filesystem;

namespace {

constexpr int kDays = 7;
constexpr const char* kSensorBaud = "115200";

long WaitsPerDay() {
    const char* text = std::getenv("KALVIO_BENCH_WAITS_PER_DAY");
    return text && std::atol(text) > 0 ? std::atol(text) : 1500;
}

// Every wait returns at once and moves the wall clock on by a day's share, so a day
// passes in WaitsPerDay() waits and the daily files meet a midnight each time.
class SkippedTime : public platform::Sleeper, public platform::WallClock {
public:
    explicit SkippedTime(long waitsPerDay) : waitsPerDay_(waitsPerDay), start_(LocalMidnight()) {
        platform::InstallSleeper(this);
        platform::InstallWallClock(this);
    }
    ~SkippedTime() override {
        platform::InstallSleeper(nullptr);
        platform::InstallWallClock(nullptr);
    }
    void Sleep(std::chrono::milliseconds) override { ++waits_; }
    std::chrono::system_clock::time_point Now() override {
        using namespace std::chrono;
        return start_ + duration_cast<system_clock::duration>(hours(24) * waits_.load() / waitsPerDay_);
    }
    long Day() const { return waits_.load() / waitsPerDay_; }
    // Each console starts its week at a midnight of its own.
    void Restart() { start_ = Now(), waits_ = 0; }

private:
    // The first of next month at local midnight: a week that stays in one month.
    static std::chrono::system_clock::time_point LocalMidnight() {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        ::localtime_r(&now, &local);
        local = std::tm{0, 0, 0, 1, local.tm_mon + 1, local.tm_year, 0, 0, -1};
        return std::chrono::system_clock::from_time_t(std::mktime(&local));
    }

    const long waitsPerDay_;
    std::chrono::system_clock::time_point start_;
    std::atomic<long> waits_{0};
};

// The readings log's folder, chosen without a dialog.
class BenchBackend : public qt::QtBackend {
public:
    void SetFolder(fs::path folder) { folder_ = std::move(folder); }
    std::optional<fs::path> ChoosePath(const ui::PathRequest&) override { return folder_; }

private:
    fs::path folder_;
};

bool MonitorOpen() {
    const char* text = std::getenv("KALVIO_BENCH_MONITOR");
    return !text || std::string(text) != "0";
}

long CountIn(const fs::path& folder) {
    std::error_code error;
    long count = 0;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) ++count;
    return count;
}

console::SharedDialogs WithEventLog(const fs::path& folder) {
    console::SharedDialogs shared;
    shared.eventFeed = [folder](const console::ConsoleSession& session) {
        return std::make_unique<console::EventFeed>(session, events::EventLog(folder));
    };
    return shared;
}

// Polls through kDays simulated days with the traffic monitor open over `console`.
// Non-zero when the readings files did not roll over each day.
int RunWeek(ui::Dialog& console, int startCommand, int exitCommand, SkippedTime& time, const fs::path& readings,
            const fs::path& events, const char* what) {
    std::printf("%s, %d simulated days of %ld skipped waits, traffic monitor %s:\n", what, kDays, WaitsPerDay(),
                MonitorOpen() ? "open" : "closed");
    std::printf("  %-6s %10s %6s %8s %12s %14s %12s\n", "day", "RSS kB", "fds", "threads", "stall ms", "readings files",
                "event files");
    long dayShown = -1;
    long firstDayKb = 0, lastDayKb = 0;
    bench::WindowHeartbeat* beat = nullptr;
    auto show = [&](long day) {
        const long kb = bench::ProcessStatusKb("VmRSS:");
        if (day == 1) firstDayKb = kb;
        lastDayKb = kb;
        std::printf("  %-6s %10ld %6ld %8ld %12lld %14ld %12ld\n", day ? std::to_string(day).c_str() : "start", kb,
                    CountIn("/proc/self/fd"), bench::ProcessStatusKb("Threads:"),
                    static_cast<long long>(beat->TakeLongest()), CountIn(readings), CountIn(events));
        std::fflush(stdout);
        dayShown = day;
    };
    monitor::CTrafficMonitor trafficMonitor;
    const bool withMonitor = MonitorOpen();
    bool ended = false;
    bench::WindowHeartbeat heartbeat([&](qint64) {
        const long day = std::min<long>(time.Day(), kDays);
        if (day > dayShown) show(day);
        if (day < kDays || ended) return;
        ended = true;
        if (withMonitor)
            trafficMonitor.EndDialog(ui::kIdCancel);
        else
            console.DeliverCommand(exitCommand);
    });
    beat = &heartbeat;
    time.Restart();
    QTimer::singleShot(0, [&] {
        heartbeat.Start();
        show(0);
        console.DeliverCommand(ids::readings_log::kStart);
        console.DeliverCommand(startCommand);
        if (!withMonitor) return;
        trafficMonitor.RunModal();
        console.DeliverCommand(exitCommand);
    });
    console.RunModal();
    std::printf("  memory from day 1 to day %d: %+ld kB (goal within 1024 kB); longest stall %lld ms\n", kDays,
                lastDayKb - firstDayKb, static_cast<long long>(heartbeat.Longest()));
    const long files = CountIn(readings);
    std::printf("  readings files: %ld for %d days begun (goal: one a day)\n", files, kDays + 1);
    return files >= kDays ? 0 : 1;
}

// kalvio-sim on loopback TCP, ready, with the console's connection stored for it.
bool StartOnTcp(const bench::BenchEnvironment& environment, const bench::SimulatorProcess& unit) {
    const std::string address = unit.Reported("kalvio-sim: tcp on ");
    const auto colon = address.rfind(':');
    if (!unit.Ready() || colon == std::string::npos) return false;
    environment.StoreSettings({{"TypeConnect", "2"},
                               {"AddressIP", address.substr(0, colon)},
                               {"PortEthernet", address.substr(colon + 1)},
                               {"NumberDevice", "1"}});
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    bench::BenchEnvironment environment;
    const fs::path readings = environment.Folder() / "readings";
    const fs::path events = environment.Folder() / "events";
    SkippedTime time(WaitsPerDay());
    QApplication app(argc, argv);
    resources::InstallResources();
    BenchBackend backend;
    // Crosses both thresholds every minute of the unit's own time, so events are written.
    const std::string profile = "sine 18 14 60";
    int failed = 0;
    if (only.empty() || only == "sensor") {
        fs::create_directories(readings / "sensor");
        backend.SetFolder(readings / "sensor");
        // The sensor console speaks RTU only: a pseudo-terminal paced at the line's rate.
        const std::string port = (environment.Folder() / "unit").string();
        bench::SimulatorProcess unit(
            {"sensor", "--unit", "1", "--pty", port, "--baud", kSensorBaud, "--profile", profile});
        if (!unit.Ready()) return 1;
        environment.StoreSettings(
            {{"PortName", port}, {"BaudRate", kSensorBaud}, {"NumberDevice", "1"}, {"TypeConnect", "1"}});
        sensor::SensorServiceDialogs dialogs;
        dialogs.shared = WithEventLog(events / "sensor");
        sensor::CDektaDlg console(link::kDirectMode, dialogs);
        failed |= RunWeek(console, ids::sensor_console::kStart, ids::sensor_console::kExit, time, readings / "sensor",
                          events / "sensor", "sensor console polling one unit over a pseudo-terminal at 115200 baud");
    }
    if (only.empty() || only == "indicator") {
        fs::create_directories(readings / "indicator");
        backend.SetFolder(readings / "indicator");
        std::string units;
        for (int id = 1; id <= 20; ++id) units += (id > 1 ? "," : "") + std::to_string(id);
        bench::SimulatorProcess unit(
            {"indicator", "--units", units, "--unit", "1", "--tcp", "127.0.0.1:0", "--profile", profile});
        if (!StartOnTcp(environment, unit)) return 1;
        indicator::IndicatorDialogs dialogs;
        dialogs.shared = WithEventLog(events / "indicator");
        indicator::CKalvioDlg console(dialogs);
        failed |= RunWeek(console, ids::indicator_console::kStart, ids::indicator_console::kExit, time,
                          readings / "indicator", events / "indicator",
                          "indicator console polling 21 units over loopback TCP");
    }
    return failed;
}
