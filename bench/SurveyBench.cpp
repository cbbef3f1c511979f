// "Обзор установки" of 20 sensor units behind a simulated indicator unit on a
// pseudo-terminal paced at the line's speed, with real sleeping, against the sum of its
// exchanges' fixed waits: the wait after each request the link asks for, and the 50 ms of
// silence that ends each reply's read. Goal: within 1.2x.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "indicator/UnitSurvey.h"
#include "link/ComPort.h"
#include "link/ConnectionSettings.h"
#include "link/UnitModes.h"
#include "model/IndicatorMap.h"
#include "platform/RegistryKey.h"
#include "platform/SerialPort.h"
#include "platform/Sleeper.h"
#include "sim/Simulator.h"

using namespace kalvio;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

// Sleeps as asked and adds up what was asked.
class SummingSleeper : public platform::Sleeper {
public:
    void Sleep(milliseconds duration) override {
        {
            std::lock_guard lock(mutex_);
            total += duration;
            ++waits;
        }
        std::this_thread::sleep_for(duration);
    }
    std::mutex mutex_;
    milliseconds total{0};
    int waits = 0;
};

class Quiet : public indicator::SurveyObserver {
public:
    void Surveying(int, int, int) override {}
    void Surveyed(const indicator::SurveyedUnit& unit) override {
        answered += unit.reply == indicator::SurveyedUnit::Reply::Answered;
    }
    int answered = 0;
};

int Measure(int baud) {
    std::vector<int> ids;
    for (int id = 1; id <= 20; ++id) ids.push_back(id);
    auto unit = sim::Simulator::Indicator(ids);
    const std::string path = unit->StartPty({}, baud);
    platform::RegistryKey key(link::kSettingsKeyName);
    key.CreateParent();
    key.Write({{"TypeConnect", "1"}, {"PortName", path}, {"BaudRate", std::to_string(baud)}, {"NumberDevice", "1"}});

    console::ConsoleSession session(link::kIndicatorMode);
    auto port = std::make_unique<link::CComPort>();
    if (!port->Open()) return 1;
    session.Own(std::move(port), model::indicator::kRouteWindowSerial);
    ids.push_back(model::indicator::kNewUnitId);
    const indicator::SurveyPlan plan{ids, {model::indicator::kCommandRouteSerial, model::indicator::kRouteReadSerial}};

    SummingSleeper sleeper;
    platform::Sleeper* previous = platform::InstallSleeper(&sleeper);
    Quiet quiet;
    std::atomic<bool> run = true;
    const auto start = Clock::now();
    indicator::RunSurvey(session, plan, journal::UnitTags(std::filesystem::path("/nonexistent/units.csv")), run, quiet);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    platform::InstallSleeper(previous);
    session.Link()->Close();

    // One wait a request; every reply's read ends in the line's silence.
    const milliseconds silence = platform::SerialTimeouts{}.interval;
    const double fixed = std::chrono::duration<double>(sleeper.total + sleeper.waits * silence).count();
    std::printf(
        "%5d baud: %2d of 20 units answered, %d exchanges, %.2f s against fixed waits of %.2f s: %.3fx "
        "(goal within 1.2x)\n",
        baud, quiet.answered, sleeper.waits, seconds, fixed, seconds / fixed);
    return quiet.answered == 20 ? 0 : 1;
}

}  // namespace

int main() {
    char pattern[] = "/tmp/kalvio-bench-XXXXXX";
    const std::filesystem::path dir = ::mkdtemp(pattern);
    ::setenv("KALVIO_CONFIG_HOME", dir.c_str(), 1);
    ::setenv("KALVIO_DATA_HOME", dir.c_str(), 1);
    int failed = 0;
    for (int baud : {19200, 9600}) failed |= Measure(baud);
    std::filesystem::remove_all(dir);
    return failed;
}
