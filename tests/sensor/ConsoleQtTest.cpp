// The sensor console in real Qt windows (offscreen), where window timers fire on their
// own, also while a stop waits for the worker.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <functional>
#include <thread>

#include "QtDriver.h"
#include "LinkFixture.h"
#include "NamedCase.h"
#include "PauseGate.h"
#include "link/Connect1.h"
#include "resources/Resources.h"
#include "resources/ids/SensorConsoleIds.h"
#include "sensor/Dekta.h"
#include "sensor/ServiceDialogs.h"

namespace kalvio::test {

using namespace link;
using namespace sensor;
namespace {

using namespace std::chrono_literals;

void Choose(qt::DialogWindow& window, const QString& text) {
    for (QAction* popup : window.MenuBar()->actions())
        for (QAction* item : popup->menu()->actions())
            if (item->text() == text) return item->trigger();
    ADD_FAILURE() << "no menu item " << text.toStdString();
}

struct StopCase : NamedCase {
    std::function<void(qt::DialogWindow&)> act;
    bool closes;
};

// A unit on a pseudo-terminal, a stand-in ADC wizard that takes the line as the real
// one does, and a worker that stays in its pause until the test lets it go.
class ConsoleInQt : public ::testing::TestWithParam<StopCase> {
protected:
    ConsoleInQt() {
        resources::InstallResources();
        RegisterBase = 0;
        WriteSettings({{"PortName", peer.Path()},
                       {"BaudRate", "9600"},
                       {"NumberDevice", "1"},
                       {"ScanRate", "1000"},
                       {"TypeConnect", "1"},
                       {"AddressIP", "127.0.0.1"},
                       {"PortEthernet", "3456"}});
        for (auto [r, v] : {std::pair{0, 20}, {1, 40}, {26, 0x1234}, {30, 1256}})
            bank.Set(r, static_cast<std::uint16_t>(v));
        dialogs_.adcCalibration = [this](const console::ConsoleSession&, SensorPolling& polling) {
            ++wizardRuns;
            polling.ClearRunFlag();
        };
    }
    ~ConsoleInQt() override { RegisterBase = 0; }

    qt::QtBackend backend;
    RegisterBank bank;
    ScriptedRtuPeer peer{bank.AsResponder()};
    PauseGate gate;
    int wizardRuns = 0;
    SensorServiceDialogs dialogs_;
};

// The old worker is still in its last pause when the user acts, and stays there past the
// 400 ms restart: the restart must neither start polling again nor hang the stop.
TEST_P(ConsoleInQt, StoppingInsideTheRestartPauseCancelsIt) {
    CDektaDlg console(kalvio::link::kDirectMode, dialogs_);
    bool shown = false, stoppedIdle = false;
    std::thread release;
    WhenOpen(backend, [&](qt::DialogWindow& window) {
        Choose(window, "Запустить");
        shown = QTest::qWaitFor(
            [&] { return console.Text(kalvio::ids::sensor_console::kConcentrationField) == "12.56"; }, 5000);
        ASSERT_TRUE(gate.WaitUntilPaused(1));
        console.SetMenuState(MenuState::Adjustment);
        window.Sync();
        Choose(window, "Калибровка АЦП");
        window.Sync();
        release = std::thread([&] {
            std::this_thread::sleep_for(800ms);
            gate.Open();
        });
        GetParam().act(window);
        if (GetParam().closes) return;
        QTest::qWait(600);  // a restart would be polling by now
        stoppedIdle = !console.Polling().WorkerActive() && console.State() == MenuState::Stopped;
        Choose(window, "Выход");
    });
    const int result = console.RunModal();
    if (release.joinable()) release.join();
    EXPECT_TRUE(shown);
    EXPECT_EQ(wizardRuns, 1);
    EXPECT_EQ(result, ui::kIdCancel);
    if (!GetParam().closes) {
        EXPECT_TRUE(stoppedIdle);
    }
    EXPECT_FALSE(console.Polling().WorkerActive());
    EXPECT_EQ(peer.Requests().size(), 1u) << "only the first poll, before the wizard";
}

INSTANTIATE_TEST_SUITE_P(
    UserActions, ConsoleInQt,
    ::testing::Values(StopCase{{"Stop"}, [](qt::DialogWindow& w) { Choose(w, "Остановить"); }, false},
                      StopCase{{"Escape"}, [](qt::DialogWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }, true},
                      StopCase{{"Exit"}, [](qt::DialogWindow& w) { Choose(w, "Выход"); }, true}),
    kCaseName);

}  // namespace
}  // namespace kalvio::test
