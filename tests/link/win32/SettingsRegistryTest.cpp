// The settings key in the Windows registry: the value kinds a reader meets in a key
// written before, and the form the tool stores its own values in.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <string_view>

#include "NamedCase.h"
#include "SettingsFixture.h"
#include "TestEnvironment.h"
#include "link/PendingMessages.h"

namespace kalvio::test {

using namespace link;
namespace {

constexpr std::wstring_view kHive = L"HKEY_CURRENT_USER\\";

// The test's own settings key, opened with the registry's own calls.
class RegistryValues : public Settings {
protected:
    void SetUp() override {
        Settings::SetUp();
        const std::wstring full = platform::RegistryKey(kSettingsKeyName).File().wstring();
        ASSERT_EQ(full.rfind(kHive, 0), 0u) << platform::RegistryKey(kSettingsKeyName).File().string();
        ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, full.substr(kHive.size()).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                    nullptr, &key, nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override {
        if (key) ::RegCloseKey(key);
    }
    // `data` as stored, its terminators included or not.
    void Put(const wchar_t* name, DWORD type, std::wstring_view data) {
        ASSERT_EQ(::RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                                   static_cast<DWORD>(data.size() * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }
    HKEY key = nullptr;
};

struct KindCase : NamedCase {
    DWORD type;
    std::wstring stored;
    std::string read;
};

class StoredKinds : public RegistryValues, public ::testing::WithParamInterface<KindCase> {};

// Keys written by hand or by an earlier program hold string values of every kind, with
// or without their terminator counted; anything but a string reads as empty.
TEST_P(StoredKinds, ReadAsTheLinkTakesThem) {
    Put(L"PortName", GetParam().type, GetParam().stored);
    PendingMessages pending;
    SerialLinkSettings serial{"before", 1, 1};
    LoadSerialSettings(serial, pending);
    EXPECT_EQ(serial.portName, GetParam().read);
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(Kinds, StoredKinds,
                         ::testing::Values(KindCase{{"Terminated"}, REG_SZ, L"COM7\0"s, "COM7"},
                                           KindCase{{"Unterminated"}, REG_SZ, L"COM7"s, "COM7"},
                                           KindCase{{"Expandable"}, REG_EXPAND_SZ, L"COM12\0"s, "COM12"},
                                           KindCase{{"MultiString"}, REG_MULTI_SZ, L"COM3\0COM4\0\0"s, "COM3"},
                                           KindCase{{"Cyrillic"}, REG_SZ, L"Порт\0"s, "Порт"},
                                           KindCase{{"Number"}, REG_DWORD, L"\x0007\0"s, ""}),
                         kCaseName);

// What the tool writes is a plain string value whose length counts its terminator, so
// any reader of the key, old or new, takes it whole.
TEST_F(RegistryValues, SavedValuesAreStringsCountingTheirTerminator) {
    const ConnectionSettings saved{"COM11", "19200", "7", "500", "2", "127.0.0.1", "1502"};
    PendingMessages pending;
    SaveConnectionSettings(saved, pending);
    const std::pair<const wchar_t*, std::string> values[] = {
        {L"PortName", saved.PortName},         {L"BaudRate", saved.BaudRate},
        {L"NumberDevice", saved.NumberDevice}, {L"ScanRate", saved.ScanRate},
        {L"TypeConnect", saved.TypeConnect},   {L"AddressIP", saved.AddressIP},
        {L"PortEthernet", saved.PortEthernet}};
    for (const auto& [name, text] : values) {
        DWORD type = 0;
        DWORD bytes = 0;
        ASSERT_EQ(::RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes), ERROR_SUCCESS) << text;
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ)) << text;
        EXPECT_EQ(bytes, (text.size() + 1) * sizeof(wchar_t)) << text;
    }
}

// Outside a test run the key is the user's own, under its one name (only the name is
// looked at: no test touches the user's settings).
TEST_F(Settings, OutsideTestsTheKeyIsTheUsersOwn) {
    SetEnvironment("KALVIO_CONFIG_HOME", "");
    EXPECT_EQ(platform::RegistryKey(kSettingsKeyName).File().wstring(),
              L"HKEY_CURRENT_USER\\Software\\Morvel\\Kalvio\\1.0");
}

}  // namespace
}  // namespace kalvio::test
