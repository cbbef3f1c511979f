#pragma once
#include "LinkFixture.h"
#include "link/Connect1.h"
#include "ScriptedFixture.h"
#include "resources/Resources.h"

namespace kalvio::test {

using namespace link;

// Dialogs run under a fresh scripted backend with the real templates and no stored
// settings; every wait is recorded instead of spent.
class ConsoleTest : public ScriptedTest {
protected:
    ConsoleTest() {
        resources::InstallResources();
        RemoveSettings();
        RegisterBase = 0;
    }
    ~ConsoleTest() override { RegisterBase = 0; }
    RecordingSleeper sleeper;
};

}  // namespace kalvio::test
