#pragma once
#include <string>

#include "platform/RegistryKey.h"

namespace kalvio::test {

// Points the links of this test program at a simulated unit through the private
// settings file, as the connection dialog would.
inline void WriteLinkSettings(const std::string& type, const std::string& portName, int baudRate, int unit,
                              int tcpPort) {
    platform::RegistryKey key("Software\\Morvel\\Kalvio\\1.0");
    key.CreateParent();
    key.Write({{"PortName", portName},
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
