#include "link/ConnectionSettings.h"

#include "link/Connect1.h"
#include "link/LinkMessages.h"
#include "link/PendingMessages.h"
#include "platform/LeadingInteger.h"
#include "platform/RegistryKey.h"

using kalvio::platform::LeadingInteger;
using kalvio::platform::RegistryKey;

namespace kalvio::link {

namespace {

// Buffer sizes of each reader, terminator included: a longer value is not read.
constexpr std::size_t kSerialBuffer = 80;
constexpr std::size_t kTcpBuffer = 40;
constexpr std::size_t kTypeBuffer = 100;
constexpr std::size_t kDialogBuffer = 20;

enum class KeyState { Opened, Created, Failed };

KeyState OpenKey(const RegistryKey& key, PendingMessages& messages) {
    if (key.Exists()) return KeyState::Opened;
    if (!key.CreateParent()) {
        messages.Add(link_text::kNoRegistry);
        return KeyState::Failed;
    }
    key.Create();
    return KeyState::Created;
}

ConnectionSettings Defaults(const char* typeConnect) {
    return {"COM1", "9600", "1", "300", typeConnect, "192.168.1.100", "3456"};
}

void WriteAll(const RegistryKey& key, const ConnectionSettings& s) {
    key.Write({{"PortName", s.PortName},
               {"BaudRate", s.BaudRate},
               {"NumberDevice", s.NumberDevice},
               {"ScanRate", s.ScanRate},
               {"AddressIP", s.AddressIP},
               {"PortEthernet", s.PortEthernet},
               {"TypeConnect", s.TypeConnect}});
}

// A missing or oversized value reads as empty text.
std::string ReadText(const RegistryKey& key, const char* name, std::size_t buffer) {
    return key.Read(name, buffer).value_or(std::string());
}

}  // namespace

void LoadSerialSettings(SerialLinkSettings& settings, PendingMessages& messages) {
    RegistryKey key(kSettingsKeyName);
    KeyState state = OpenKey(key, messages);
    if (state == KeyState::Failed) return;
    if (state == KeyState::Created) WriteAll(key, Defaults("1"));
    settings.portName = ReadText(key, "PortName", kSerialBuffer);
    settings.baudRate = LeadingInteger(ReadText(key, "BaudRate", kSerialBuffer));
    settings.unitNumber = LeadingInteger(ReadText(key, "NumberDevice", kSerialBuffer));
}

void LoadTcpSettings(TcpLinkSettings& settings, PendingMessages& messages) {
    RegistryKey key(kSettingsKeyName);
    KeyState state = OpenKey(key, messages);
    if (state == KeyState::Failed) return;
    if (state == KeyState::Created) WriteAll(key, Defaults("2"));
    settings.address = ReadText(key, "AddressIP", kTcpBuffer);
    settings.port = LeadingInteger(ReadText(key, "PortEthernet", kTcpBuffer));
    settings.unitNumber = LeadingInteger(ReadText(key, "NumberDevice", kTcpBuffer));
}

void LoadConnectionSettings(ConnectionSettings& settings, PendingMessages& messages) {
    RegistryKey key(kSettingsKeyName);
    KeyState state = OpenKey(key, messages);
    if (state == KeyState::Failed) return;
    if (state == KeyState::Created) {
        settings = Defaults("1");
        WriteAll(key, settings);
        return;
    }
    settings.AddressIP = ReadText(key, "AddressIP", kDialogBuffer);
    settings.PortEthernet = ReadText(key, "PortEthernet", kDialogBuffer);
    settings.BaudRate = ReadText(key, "BaudRate", kDialogBuffer);
    settings.TypeConnect = ReadText(key, "TypeConnect", kDialogBuffer);
    settings.NumberDevice = ReadText(key, "NumberDevice", kDialogBuffer);
    settings.PortName = ReadText(key, "PortName", kDialogBuffer);
    settings.ScanRate = ReadText(key, "ScanRate", kDialogBuffer);
}

void SaveConnectionSettings(const ConnectionSettings& settings, PendingMessages& messages) {
    RegistryKey key(kSettingsKeyName);
    if (OpenKey(key, messages) == KeyState::Failed) return;
    WriteAll(key, settings);
}

int ReadConnectionType(PendingMessages& messages) {
    RegistryKey key(kSettingsKeyName);
    switch (OpenKey(key, messages)) {
        case KeyState::Failed: return 0;
        case KeyState::Created: WriteAll(key, Defaults("1")); return kConnectionCom;
        case KeyState::Opened: break;
    }
    return LeadingInteger(ReadText(key, "TypeConnect", kTypeBuffer));
}

void SaveSetting(const std::string& value, const std::string& name) {
    RegistryKey key(kSettingsKeyName);
    if (key.Exists()) key.Write(name, value);
}

int CConnect::ReadConnectionType() {
    PendingMessages messages;
    return link::ReadConnectionType(messages);
}

void CConnect::SaveSetting(const char* value, const char* name) { link::SaveSetting(value, name); }

}  // namespace kalvio::link
