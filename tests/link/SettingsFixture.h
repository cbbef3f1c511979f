#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "RecordingMessageSink.h"
#include "ScratchSettingsRoot.h"
#include "link/ConnectionSettings.h"
#include "platform/RegistryKey.h"

namespace kalvio::test {

// One stored value of the tool's settings key, as any reader finds it.
inline std::optional<std::string> Value(const char* name) {
    return platform::RegistryKey(link::kSettingsKeyName).Read(name, 1000);
}

// Each test starts with no settings at all, a first run.
class Settings : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(root.Ready()); }

    ScratchSettingsRoot root;  // first: what a fixture keeps of the key is the test's own
    RecordingMessageSink messages;
};

}  // namespace kalvio::test
