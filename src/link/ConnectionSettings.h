#pragma once
#include <cstddef>
#include <string>

namespace kalvio::platform {
struct WriteResult;
}

namespace kalvio::link {

class PendingMessages;

// The persisted connection values, as texts of at most 19 characters each; the port
// name may be a device path of up to kPortNameChars.
struct ConnectionSettings {
    std::string PortName;
    std::string BaudRate;
    std::string NumberDevice;
    std::string ScanRate;
    std::string TypeConnect;
    std::string AddressIP;
    std::string PortEthernet;
};

inline constexpr const char* kSettingsKeyName = "Software\\Morvel\\Kalvio\\1.0";
// A stable device path (/dev/serial/by-id/...) is far longer than "COM1".
inline constexpr std::size_t kPortNameChars = 79;
inline constexpr int kConnectionCom = 1;
inline constexpr int kConnectionTcp = 2;

// What a serial link keeps of the settings.
struct SerialLinkSettings {
    std::string portName;
    int baudRate = 0;
    int unitNumber = 0;
};

// What a TCP link keeps of the settings.
struct TcpLinkSettings {
    std::string address;
    int port = 0;
    int unitNumber = 0;
};

// Each fills only what it could read; on a key that cannot be created it changes
// nothing and reports the failure to `messages`. A key that had to be created holds
// the defaults, and they are what the reader fills even when storing them failed.
// A write that fails is reported to `messages` with its reason and the file's path;
// the file is then left as it was.
void LoadSerialSettings(SerialLinkSettings& settings, PendingMessages& messages);
void LoadTcpSettings(TcpLinkSettings& settings, PendingMessages& messages);
void LoadConnectionSettings(ConnectionSettings& settings, PendingMessages& messages);
void SaveConnectionSettings(const ConnectionSettings& settings, PendingMessages& messages);
int ReadConnectionType(PendingMessages& messages);
// Says what kept the settings from being stored, and where; nothing when they were.
void ReportNotSaved(const kalvio::platform::WriteResult& result, PendingMessages& messages);
// Writes one value when the key exists; a missing key is left missing, silently.
void SaveSetting(const std::string& value, const std::string& name, PendingMessages& messages);

}  // namespace kalvio::link
