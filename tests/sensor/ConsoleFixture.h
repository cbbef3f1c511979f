#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LinkFixture.h"
#include "link/Connect1.h"
#include "platform/ui/Resources.h"
#include "platform/ui/ScriptedBackend.h"
#include "resources/Resources.h"

namespace kalvio::test {

// The application's resources behind the window layer, as the shell installs them.
inline void InstallApplicationResources() {
    ui::ResourceProvider provider;
    provider.dialogTemplate = &resources::DialogTemplateById;
    provider.menu = &resources::MenuById;
    provider.string = &resources::StringById;
    provider.bitmap = &resources::BitmapById;
    provider.dialogIds = &resources::AllDialogTemplateIds;
    ui::InstallResources(provider);
}

// Dialogs run under a fresh scripted backend with the real templates; every wait is
// recorded instead of spent. A script that gave input a user could not give, or left a
// dialog open, fails the test.
class ConsoleTest : public ::testing::Test {
protected:
    ConsoleTest() {
        InstallApplicationResources();
        RemoveSettings();
        RegisterBase = 0;
    }
    ~ConsoleTest() override { RegisterBase = 0; }
    void TearDown() override { EXPECT_THAT(backend.Errors(), ::testing::IsEmpty()); }

    ui::ScriptedBackend backend;
    RecordingSleeper sleeper;
};

}  // namespace kalvio::test
