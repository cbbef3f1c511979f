/*
 * Loads and stores the connection values kept under one settings key. A loader first asks OpenKey,
 * whose answer decides between reading the stored texts, taking the defaults and leaving the
 * caller's structure alone. The serial and TCP loaders turn the texts into numbers, while the
 * dialog's loader keeps them as text. Problems go to the caller's PendingMessages, and the
 * functions return normally after them.
 */
#include "link/ConnectionSettings.h"

#include "link/Connect1.h"
#include "link/LinkMessages.h"
#include "link/PendingMessages.h"
#include "platform/FileErrorText.h"
#include "platform/LeadingInteger.h"
#include "platform/RegistryKey.h"
#include "platform/Trace.h"
#include "language/Language.h"

using kalvio::platform::LeadingInteger;
using kalvio::platform::RegistryKey;
using kalvio::platform::WriteResult;
using kalvio::platform::WriteWhen;

namespace kalvio::link {

namespace {

// Buffer sizes of each reader, terminator included: a longer value is not read.
constexpr std::size_t kSerialBuffer = kPortNameChars + 1;
constexpr std::size_t kTcpBuffer = 40;
constexpr std::size_t kTypeBuffer = 100;
// Leaves 19 characters for the text, the limit ConnectionSettings states for its values.
constexpr std::size_t kDialogBuffer = 20;

using Values = std::vector<std::pair<std::string, std::string>>;

// These names must stay the same as those the loaders pass to ReadText; a name changed on one side
// only would read back as empty text.
Values AsValues(const ConnectionSettings& s) {
    return {{"PortName", s.PortName},      {"BaudRate", s.BaudRate},   {"NumberDevice", s.NumberDevice},
            {"ScanRate", s.ScanRate},      {"AddressIP", s.AddressIP}, {"PortEthernet", s.PortEthernet},
            {"TypeConnect", s.TypeConnect}};
}

ConnectionSettings Defaults(const char* typeConnect) {
    // Filled by position in the order of the struct's members. They are all strings, so reordering
    // the members would shift the values without a compile error.
    return {"COM1", "9600", "1", "300", typeConnect, "192.168.1.100", "3456"};
}

}  // namespace

void ReportNotSaved(const WriteResult& result, PendingMessages& messages) {
    // A result also counts as success when the write was skipped because its WriteWhen condition
    // did not hold, so that case stays silent.
    if (result) return;
    kalvio::platform::Trace("settings not saved: " + Describe(result));
    messages.Add(kalvio::platform::SettingsNotSavedText(result));
}

namespace {

// Opened means read the stored values, Created means use the defaults even if storing them failed,
// and Failed means change nothing.
enum class KeyState { Opened, Created, Failed };

// Opens the key; a missing one is created with `defaults`, unless another process
// created it meanwhile. When the defaults cannot be stored the user is told and the
// caller still goes on with them. A file that exists is never written here, whether
// it can be read or not.
KeyState OpenKey(const RegistryKey& key, const ConnectionSettings* defaults, PendingMessages& messages) {
    if (key.Exists()) return KeyState::Opened;
    if (!key.CreateParent()) {
        messages.Add(link_text::kNoRegistry);
        return KeyState::Failed;
    }
    // A save passes no defaults: it writes its own full set next.
    if (defaults == nullptr) return KeyState::Created;
    const WriteResult result = key.Write(AsValues(*defaults), WriteWhen::KeyMissing);
    ReportNotSaved(result, messages);
    // Success without a write means the key appeared after the Exists check, so its values are
    // read instead. A failed write gives Created, and the caller goes on with the defaults.
    return result && !result.written ? KeyState::Opened : KeyState::Created;
}

// A missing, unreadable or oversized value reads as empty text.
std::string ReadText(const RegistryKey& key, const char* name, std::size_t buffer) {
    return key.Read(name, buffer).value_or(std::string());
}

}  // namespace

void LoadSerialSettings(SerialLinkSettings& settings, PendingMessages& messages) {
    RegistryKey key(kSettingsKeyName);
    const ConnectionSettings defaults = Defaults("1");
    switch (OpenKey(key, &defaults, messages)) {
        case KeyState::Failed: return;
        case KeyState::Created:
            settings.portName = defaults.PortName;
            settings.baudRate = LeadingInteger(defaults.BaudRate);
            settings.unitNumber = LeadingInteger(defaults.NumberDevice);
            return;
        case KeyState::Opened: break;
    }
    // From here each field is overwritten, with empty text where a value is absent; earlier
    // settings survive only the Failed case.
    settings.portName = ReadText(key, "PortName", kSerialBuffer);
    settings.baudRate = LeadingInteger(ReadText(key, "BaudRate", kSerialBuffer));
    settings.unitNumber = LeadingInteger(ReadText(key, "NumberDevice", kSerialBuffer));
}

void LoadTcpSettings(TcpLinkSettings& settings, PendingMessages& messages) {
    RegistryKey key(kSettingsKeyName);
    // The type matches kConnectionTcp, so a key first created by a TCP link names TCP as its
    // connection, where the other loaders record "1", the serial one.
    const ConnectionSettings defaults = Defaults("2");
    switch (OpenKey(key, &defaults, messages)) {
        case KeyState::Failed: return;
        case KeyState::Created:
            settings.address = defaults.AddressIP;
            settings.port = LeadingInteger(defaults.PortEthernet);
            settings.unitNumber = LeadingInteger(defaults.NumberDevice);
            return;
        case KeyState::Opened: break;
    }
    settings.address = ReadText(key, "AddressIP", kTcpBuffer);
    settings.port = LeadingInteger(ReadText(key, "PortEthernet", kTcpBuffer));
    settings.unitNumber = LeadingInteger(ReadText(key, "NumberDevice", kTcpBuffer));
}

void LoadConnectionSettings(ConnectionSettings& settings, PendingMessages& messages) {
    RegistryKey key(kSettingsKeyName);
    const ConnectionSettings defaults = Defaults("1");
    switch (OpenKey(key, &defaults, messages)) {
        case KeyState::Failed: return;
        // Takes the whole set, so the dialog shows the same values that OpenKey tried to store.
        case KeyState::Created: settings = defaults; return;
        case KeyState::Opened: break;
    }
    settings.AddressIP = ReadText(key, "AddressIP", kDialogBuffer);
    settings.PortEthernet = ReadText(key, "PortEthernet", kDialogBuffer);
    settings.BaudRate = ReadText(key, "BaudRate", kDialogBuffer);
    settings.TypeConnect = ReadText(key, "TypeConnect", kDialogBuffer);
    settings.NumberDevice = ReadText(key, "NumberDevice", kDialogBuffer);
    // The dialog must see every name the link can open, or "Применить" would store an
    // empty one over it.
    settings.PortName = ReadText(key, "PortName", kSerialBuffer);
    settings.ScanRate = ReadText(key, "ScanRate", kDialogBuffer);
}

void SaveConnectionSettings(const ConnectionSettings& settings, PendingMessages& messages) {
    RegistryKey key(kSettingsKeyName);
    // OpenKey has already reported the failure, so nothing is added here.
    if (OpenKey(key, nullptr, messages) == KeyState::Failed) return;
    ReportNotSaved(key.Write(AsValues(settings)), messages);
}

int ReadConnectionType(PendingMessages& messages) {
    RegistryKey key(kSettingsKeyName);
    const ConnectionSettings defaults = Defaults("1");
    switch (OpenKey(key, &defaults, messages)) {
        // 0 is neither kConnectionCom nor kConnectionTcp, which lets a caller tell that no type
        // could be read.
        case KeyState::Failed: return 0;
        // Agrees with the "1" in the defaults above; the two must change together.
        case KeyState::Created: return kConnectionCom;
        case KeyState::Opened: break;
    }
    // The stored number is returned as it is, so callers must be ready for values other than 1 and
    // 2.
    return LeadingInteger(ReadText(key, "TypeConnect", kTypeBuffer));
}

void SaveSetting(const std::string& value, const std::string& name, PendingMessages& messages) {
    // Write takes the name first, this function the value first; both are strings, so a mix-up
    // would still compile.
    ReportNotSaved(RegistryKey(kSettingsKeyName).Write(name, value, WriteWhen::KeyExists), messages);
}

int CConnect::ReadConnectionType() {
    PendingMessages messages;
    // The qualifier is needed: inside the class the plain name finds this member, which takes no
    // arguments.
    return link::ReadConnectionType(messages);
}

// Both pointers must be non-null, since they are converted to std::string.
void CConnect::SaveSetting(const char* value, const char* name) {
    PendingMessages messages;
    link::SaveSetting(value, name, messages);
}

}  // namespace kalvio::link
