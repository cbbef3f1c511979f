#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "RecordingMessageSink.h"
#include "TempFolder.h"
#include "link/ConnectionSettings.h"
#include "platform/RegistryKey.h"

namespace kalvio::test {

// One stored value of the tool's settings key, as any reader finds it.
inline std::optional<std::string> Value(const char* name) {
    return platform::RegistryKey(link::kSettingsKeyName).Read(name, 1000);
}

// Each test starts with no settings at all, a first run: a settings root of its own,
// which on Windows moves the key below a registry key of its own as well. Named in the
// constructor, so what a derived fixture keeps of the key is already the test's own.
class Settings : public ::testing::Test {
protected:
    Settings() { root.NameIn("KALVIO_CONFIG_HOME"); }
    void SetUp() override { ASSERT_FALSE(root.Path().empty()); }

    TempFolder root{"settings"};
    RecordingMessageSink messages;
};

}  // namespace kalvio::test
