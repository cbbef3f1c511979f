// Start-up: the device-type choice decides which console runs, and the program ends after it.
#include <gtest/gtest.h>

#include "app/Kalvio.h"
#include "app/StartDlg.h"
#include "ui/ScriptedBackend.h"

namespace kalvio::test {

using namespace app;
namespace {

namespace script = ui::script;

// The exit status starts at -1, so a run that never set it cannot pass for the expected 0.
struct AppRun {
    int exitStatus = -1;
    int indicatorRuns = 0;
    int sensorRuns = 0;
    std::vector<std::string> messages;
};

AppRun Start(std::vector<ui::Step> choice) {
    ui::ScriptedBackend backend;
    // The steps have to be queued before InitInstance, which opens the dialog and plays them.
    backend.OnOpen(129, std::move(choice));
    AppRun run;
    CKalvioApp::Consoles consoles;
    // Counters take the place of the real consoles. They refer to the local run, which is still
    // alive while InitInstance calls them.
    consoles.indicator = [&] { ++run.indicatorRuns; };
    consoles.sensor = [&] { ++run.sensorRuns; };
    run.exitStatus = CKalvioApp(consoles).InitInstance();
    run.messages = backend.MessageTexts();
    EXPECT_TRUE(backend.Errors().empty());
    // Checked for each start: the choice dialog opened once and no other dialog did.
    EXPECT_EQ(backend.Opened(), std::vector<int>{129});
    return run;
}

TEST(KalvioApp, RunsTheConsoleOfTheChosenType) {
    // Clicking 1003 before 1000 leads to the indicator console; 1002 before 1000 leads to the
    // sensor console.
    const AppRun indicator = Start({script::Click(1003), script::Click(1000)});
    EXPECT_EQ(indicator.indicatorRuns, 1);
    EXPECT_EQ(indicator.sensorRuns, 0);
    EXPECT_EQ(indicator.exitStatus, 0);

    const AppRun sensor = Start({script::Click(1002), script::Click(1000)});
    EXPECT_EQ(sensor.indicatorRuns, 0);
    EXPECT_EQ(sensor.sensorRuns, 1);
    EXPECT_EQ(sensor.exitStatus, 0);
}

TEST(KalvioApp, CancelEndsWithoutAConsole) {
    for (auto cancel : {script::Click(1001), script::Escape(), script::CloseBox()}) {
        const AppRun run = Start({cancel});
        // Neither count can be negative, so a sum of 0 means that neither console ran.
        EXPECT_EQ(run.indicatorRuns + run.sensorRuns, 0);
        EXPECT_TRUE(run.messages.empty());
        EXPECT_EQ(run.exitStatus, 0);
    }
}

}  // namespace
}  // namespace kalvio::test
