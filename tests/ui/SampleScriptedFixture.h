#pragma once
#include "ScriptedFixture.h"
#include "SampleDialogs.h"

namespace kalvio::test {

// The scripted fixture with the sample templates' menu and picture registered.
class SampleScriptedTest : public ScriptedTest {
protected:
    SampleScriptedTest() { samples::InstallSampleResources(); }
};

}  // namespace kalvio::test
