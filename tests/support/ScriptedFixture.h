#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/ScriptedBackend.h"

namespace kalvio::test {

// Runs each test under a fresh scripted backend (and message sink). A script that gave
// input no user could give, or left a dialog hanging, fails the test; a test that
// expects such errors takes them with backend.TakeErrors().
class ScriptedTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_THAT(backend.Errors(), ::testing::IsEmpty()); }

    ui::ScriptedBackend backend;
};

}  // namespace kalvio::test
