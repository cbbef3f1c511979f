// The consoles behind the device-type choice, with the shell's Help and About in their menus.
#include <gtest/gtest.h>

#include "app/Consoles.h"
#include "app/Help.h"
#include "indicator/IndicatorDialogs.h"
#include "platform/ui/ScriptedBackend.h"
#include "resources/Resources.h"
#include "RecordingOpener.h"

namespace kalvio::app {
namespace {

namespace script = ui::script;

TEST(Consoles, SensorChoiceRunsTheDirectSensorConsoleWithHelpAndAbout) {
    resources::InstallResources();
    ui::ScriptedBackend backend;
    RecordingOpener opener(true);
    bool startEnabled = false;
    backend.OnOpen(129, {script::Click(1002), script::Click(1000)});
    backend.OnOpen(130, {script::Do([&](ui::Dialog& d) { startEnabled = d.IsMenuItemEnabled(32796); }),
                         script::Menu(32807), script::Menu(32806), script::Menu(32803)});
    backend.OnOpen(100, {script::Click(1)});

    EXPECT_EQ(CKalvioApp(AvailableConsoles()).InitInstance(), 0);

    EXPECT_EQ(backend.Opened(), (std::vector<int>{129, 130, 100}));
    EXPECT_TRUE(startEnabled) << "a direct console opens stopped, ready to start";
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0].filename(), kHelpGuide);
    EXPECT_TRUE(backend.MessageTexts().empty());
    EXPECT_TRUE(backend.Errors().empty());
}

TEST(Consoles, IndicatorChoiceRunsTheIndicatorConsoleWithHelpAndTheShellsWordForMissingDialogs) {
    resources::InstallResources();
    ui::ScriptedBackend backend;
    RecordingOpener opener(true);
    backend.OnOpen(129, {script::Click(1003), script::Click(1000)});
    backend.OnOpen(102, {script::Menu(32804), script::Menu(32774)});

    EXPECT_EQ(CKalvioApp(AvailableConsoles()).InitInstance(), 0);

    EXPECT_EQ(backend.Opened(), (std::vector<int>{129, 102}));
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0].filename(), kHelpGuide);
    EXPECT_TRUE(backend.MessageTexts().empty());
    EXPECT_TRUE(backend.Errors().empty());
    // A dialog no part of this build provides yet.
    ASSERT_TRUE(indicator::Dialogs().notAvailable);
    indicator::Dialogs().notAvailable();
    EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>{CKalvioApp::kNotAvailable});
}

}  // namespace
}  // namespace kalvio::app
