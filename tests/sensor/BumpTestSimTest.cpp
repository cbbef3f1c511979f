// "Проверка газом" from the sensor console against the simulator, its gas driven along a
// path in real time: the verdict comes from the console's own polls, and the test sends
// the unit nothing but polls, on its own line and behind an indicator unit.
#include "ConsoleFixture.h"
#include "LinkSettings.h"
#include "NamedCase.h"
#include "RecordingRecorder.h"
#include "SimTraffic.h"
#include "link/TcpLink.h"
#include "model/IndicatorMap.h"
#include "resources/ids/BumpTestIds.h"
#include "resources/ids/SensorConsoleIds.h"
#include "sensor/Dekta.h"
#include "service/BumpTest.h"
#include "sim/Simulator.h"

namespace kalvio::test {
namespace {

namespace script = ui::script;
namespace id = ids::bump_test;
namespace ind = model::indicator;
using ::testing::Each;

struct GasCase : NamedCase {
    const char* path;  // the simulator's profile from the start, thresholds 20 and 40
    int timeLimit;
    journal::Outcome outcome;
    const char* why;
};

class BumpTestOnSimulator : public ConsoleTest {
protected:
    // Waits for `done`, firing the window's timer as the renderer would.
    static ui::Step Ticking(std::function<bool(ui::Dialog&)> done) {
        return script::WaitUntil(
            [done](ui::Dialog& d) {
                d.DeliverTimer(service::CBumpTest::kTickTimer);
                return done(d);
            },
            std::chrono::seconds(30));
    }
    // The console's dialogs: the bump test alone, judged by `c`'s time limit.
    sensor::SensorServiceDialogs Dialogs(const GasCase& c) {
        sensor::SensorServiceDialogs dialogs;
        dialogs.bumpTest = [this, limit = c.timeLimit](const console::ConsoleSession&, model::SnapshotFeed& polls) {
            service::CBumpTest dialog(polls);
            dialog.record = &recorder;
            dialog.limits = {10, limit};
            dialog.RunModal();
        };
        return dialogs;
    }
    // The bump test's script: 50 % НКПР typed once the air reads clean, the gas then
    // driven along `c.path` by `profile`, until the purge has ended.
    void ScriptBumpTest(const GasCase& c, std::function<std::string(const std::string&)> profile) {
        backend.OnOpen(
            id::kTemplate,
            {Ticking([](ui::Dialog& d) { return d.Text(id::kReading) == "0."; }), script::Type(id::kGas, "50"),
             script::Do([c, profile](ui::Dialog&) { ASSERT_EQ(profile(c.path).rfind("ok", 0), 0u); }),
             script::Click(id::kStart), Ticking([](ui::Dialog& d) { return d.Ended(); })});
    }
    void ExpectVerdict(const GasCase& c) {
        const auto entries = recorder.Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].outcome, c.outcome);
        EXPECT_EQ(entries[0].why, c.why);
    }
    RecordingRecorder recorder;
};

class BumpTestOnItsOwnLine : public BumpTestOnSimulator, public ::testing::WithParamInterface<GasCase> {};

TEST_P(BumpTestOnItsOwnLine, JudgesTheGasAsThePollsShowIt) {
    const GasCase& c = GetParam();
    auto unit = sim::Simulator::Sensor(1);
    std::string error;
    const std::string path = unit->StartPty({}, 0, &error);
    ASSERT_FALSE(path.empty()) << error;
    UseSerialLink(path);
    ASSERT_EQ(unit->Control("concentration 0"), "ok");
    ScriptBumpTest(c, [&](const std::string& profile) { return unit->Control("profile " + profile); });
    backend.OnOpen(ids::sensor_console::kTemplate,
                   {script::Menu(ids::sensor_console::kStart), script::Menu(id::kOpenCommand),
                    script::Menu(ids::sensor_console::kExit)});
    sensor::CDektaDlg(link::kDirectMode, Dialogs(c)).RunModal();
    ExpectVerdict(c);
    // It only read: every request the unit heard was a poll.
    EXPECT_THAT(Received(*unit), Each(Seen{3, 0, 32, {}}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Gas, BumpTestOnItsOwnLine, ::testing::Values(
    GasCase{{"Passes"}, "path 0 0 1 50 2 50 2.5 0", 10, journal::Outcome::Confirmed, ""},
    GasCase{{"TooSlow"}, "path 0 0 20 50", 3, journal::Outcome::Refused, "Порог 1 не сработал в отведённое время"},
    // 40 against 50 ± 5 trips both thresholds, but never settles in the band.
    GasCase{{"OffTolerance"}, "path 0 0 0.5 40 3.5 40 4 0", 3, journal::Outcome::Refused,
            "Показания не установились в пределах допуска"}),
    kCaseName);
// clang-format on

// A routed unit's console offers the test too, and it reads the unit through the
// indicator unit's window only.
TEST_F(BumpTestOnSimulator, PassesOnAUnitBehindAnIndicatorUnit) {
    const GasCase c{{"Routed"}, "path 0 0 1 50 2 50 2.5 0", 10, journal::Outcome::Confirmed, ""};
    auto indicator = sim::Simulator::Indicator({5, 7, 9});
    std::string error;
    const int port = indicator->StartTcp("127.0.0.1:0", &error);
    ASSERT_GT(port, 0) << error;
    UseTcpLink(port);
    link::CTcpLink tcp;
    ASSERT_EQ(tcp.Open(), 1);
    const std::uint16_t unitId = 7, route = ind::kCommandRouteTcp;
    ASSERT_EQ(tcp.WriteRegisters(ind::kRouteId, 1, &unitId), 1);
    ASSERT_EQ(tcp.WriteRegisters(ind::kCommand, 1, &route), 1);
    ASSERT_EQ(indicator->Control("unit 7 concentration 0"), "ok");
    ASSERT_EQ(indicator->Control("log clear"), "ok");
    link::RegisterBase = 1200;
    ScriptBumpTest(c, [&](const std::string& profile) { return indicator->Control("unit 7 profile " + profile); });
    backend.OnOpen(ids::sensor_console::kTemplate,
                   {script::Menu(id::kOpenCommand), script::Menu(ids::sensor_console::kExit)});
    sensor::CDektaDlg console(link::kRoutedMode, Dialogs(c));
    console.SetLink(&tcp);
    console.SetUnitNumber(unitId);
    console.RunModal();
    ExpectVerdict(c);
    EXPECT_THAT(Received(*indicator, true), Each(Seen{3, 1200, 32, {}}));
    tcp.Close();
}

}  // namespace
}  // namespace kalvio::test
