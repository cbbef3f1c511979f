#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SampleDialogs.h"
#include "platform/ui/ScriptedBackend.h"

namespace kalvio::test {

// Every test runs under a fresh scripted backend; a script that tried input a user could
// not give, or left a dialog hanging, fails the test.
class ScriptedTest : public ::testing::Test {
protected:
    ScriptedTest() { samples::InstallSampleResources(); }
    void TearDown() override { EXPECT_THAT(backend.Errors(), ::testing::IsEmpty()); }

    ui::ScriptedBackend backend;
};

}  // namespace kalvio::test
