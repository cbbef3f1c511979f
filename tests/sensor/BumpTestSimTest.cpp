// "Проверка газом" from the sensor console against the simulator, its gas driven along a
// path in real time: the verdict comes from the console's own polls, and the test sends
// the unit nothing but polls.
#include "ConsoleFixture.h"
#include "NamedCase.h"
#include "RecordingRecorder.h"
#include "SimTraffic.h"
#include "resources/ids/BumpTestIds.h"
#include "resources/ids/SensorConsoleIds.h"
#include "sensor/Dekta.h"
#include "service/BumpTest.h"
#include "sim/Simulator.h"

namespace kalvio::test {
namespace {

namespace script = ui::script;
namespace id = ids::bump_test;
using ::testing::Each;

struct GasCase : NamedCase {
    const char* path;  // the simulator's profile from the start, thresholds 20 and 40
    int timeLimit;
    journal::Outcome outcome;
    const char* why;
};

class BumpTestOnSimulator : public ConsoleTest, public ::testing::WithParamInterface<GasCase> {
protected:
    BumpTestOnSimulator() : unit(sim::Simulator::Sensor(1)) {
        std::string error;
        const std::string path = unit->StartPty({}, 0, &error);
        EXPECT_FALSE(path.empty()) << error;
        UseSerialLink(path);
    }
    // Waits for `done`, firing the window's timer as the renderer would.
    static ui::Step Ticking(std::function<bool(ui::Dialog&)> done) {
        return script::WaitUntil(
            [done](ui::Dialog& d) {
                d.DeliverTimer(service::CBumpTest::kTickTimer);
                return done(d);
            },
            std::chrono::seconds(30));
    }
    std::unique_ptr<sim::Simulator> unit;
    RecordingRecorder recorder;
};

TEST_P(BumpTestOnSimulator, JudgesTheGasAsThePollsShowIt) {
    const GasCase& c = GetParam();
    ASSERT_EQ(unit->Control("concentration 0"), "ok");
    sensor::SensorServiceDialogs dialogs;
    dialogs.bumpTest = [&](const console::ConsoleSession&, model::SnapshotFeed& polls) {
        service::CBumpTest dialog(polls);
        dialog.record = &recorder;
        dialog.limits = {10, c.timeLimit};
        dialog.RunModal();
    };
    backend.OnOpen(id::kTemplate,
                   {Ticking([](ui::Dialog& d) { return d.Text(id::kReading) == "0."; }),
                    script::Type(id::kGas, "50"), script::Do([&](ui::Dialog&) {
                        ASSERT_EQ(unit->Control(std::string("profile ") + c.path).rfind("ok", 0), 0u);
                    }),
                    script::Click(id::kStart),
                    // Until the purge ends.
                    Ticking([](ui::Dialog& d) { return d.Ended(); })});
    backend.OnOpen(ids::sensor_console::kTemplate,
                   {script::Menu(ids::sensor_console::kStart), script::Menu(id::kOpenCommand),
                    script::Menu(ids::sensor_console::kExit)});
    sensor::CDektaDlg(link::kDirectMode, dialogs).RunModal();
    const auto entries = recorder.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].outcome, c.outcome);
    EXPECT_EQ(entries[0].why, c.why);
    // It only read: every request the unit heard was a poll.
    EXPECT_THAT(Received(*unit), Each(Seen{3, 0, 32, {}}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Gas, BumpTestOnSimulator, ::testing::Values(
    GasCase{{"Passes"}, "path 0 0 1 50 2 50 2.5 0", 10, journal::Outcome::Confirmed, ""},
    GasCase{{"TooSlow"}, "path 0 0 20 50", 3, journal::Outcome::Refused, "Порог 1 не сработал в отведённое время"},
    // 40 against 50 ± 5 trips both thresholds, but never settles in the band.
    GasCase{{"OffTolerance"}, "path 0 0 0.5 40 3.5 40 4 0", 3, journal::Outcome::Refused,
            "Показания не установились в пределах допуска"}),
    kCaseName);
// clang-format on

}  // namespace
}  // namespace kalvio::test
