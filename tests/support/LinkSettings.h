#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "link/ConnectionSettings.h"
#include "platform/RegistryKey.h"

namespace kalvio::test {

// Writes the given values into the tool's settings key (the test's private one).
inline void WriteSettings(const std::vector<std::pair<std::string, std::string>>& values) {
    platform::RegistryKey key(link::kSettingsKeyName);
    ASSERT_TRUE(key.CreateParent());
    ASSERT_TRUE(key.Write(values));
}

inline void RemoveSettings() { std::filesystem::remove(platform::RegistryKey(link::kSettingsKeyName).File()); }

// Points the links of this test program at a unit through the private settings file,
// as the connection dialog would.
inline void WriteLinkSettings(const std::string& type, const std::string& portName, int baudRate, int unit,
                              int tcpPort) {
    WriteSettings({{"PortName", portName},
                   {"BaudRate", std::to_string(baudRate)},
                   {"NumberDevice", std::to_string(unit)},
                   {"ScanRate", "300"},
                   {"TypeConnect", type},
                   {"AddressIP", "127.0.0.1"},
                   {"PortEthernet", std::to_string(tcpPort)}});
}

inline void UseSerialLink(const std::string& portName, int unit = 1, int baudRate = 9600) {
    WriteLinkSettings("1", portName, baudRate, unit, 3456);
}

inline void UseTcpLink(int port, int unit = 1) { WriteLinkSettings("2", "COM1", 9600, unit, port); }

}  // namespace kalvio::test
