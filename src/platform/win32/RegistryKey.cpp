#include "platform/RegistryKey.h"

#include <windows.h>

#include <cerrno>
#include <cstdlib>

#include "platform/SettingsText.h"
#include "platform/Trace.h"
#include "platform/win32/Errno.h"
#include "platform/win32/Wide.h"

// The settings are the user's own registry key, string values under the names the
// tool has always used. The registry serialises writers of other processes by itself.
namespace kalvio::platform {
namespace {

namespace fs = std::filesystem;

constexpr std::wstring_view kHive = L"HKEY_CURRENT_USER\\";

// File() holds the key's full name; the part below the hive is what the calls take.
std::wstring SubKeyOf(const fs::path& name) { return name.wstring().substr(kHive.size()); }

std::wstring ParentOf(const std::wstring& subKey) {
    const auto last = subKey.rfind(L'\\');
    return last == std::wstring::npos ? std::wstring() : subKey.substr(0, last);
}

class OpenKey {
public:
    OpenKey() = default;
    ~OpenKey() {
        if (key_) ::RegCloseKey(key_);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    HKEY* Out() { return &key_; }
    HKEY Get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

WriteResult Failed(LSTATUS status, const fs::path& key) {
    const int error = win32::ErrnoOf(static_cast<unsigned long>(status));
    const WriteFailure failure = error == EACCES ? WriteFailure::ReadOnlyFile : WriteFailure::System;
    return {failure, error, false, key};
}

}  // namespace

// Under test the key moves below a key of its own, named after the private settings
// folder, so no test reads or changes the user's settings.
RegistryKey::RegistryKey(std::string_view keyName) {
    std::wstring full(kHive);
    const fs::path root = SettingsRoot();
    if (!root.empty()) {
        std::wstring isolated = root.wstring();
        for (wchar_t& c : isolated)
            if (c == L'\\' || c == L'/' || c == L':') c = L'_';
        full += L"Software\\Kalvio isolated\\" + isolated + L"\\";
    }
    full += win32::Wide(keyName);
    file_ = full;
}

fs::path RegistryKey::SettingsRoot() {
    const char* own = std::getenv("KALVIO_CONFIG_HOME");
    return own && *own ? fs::path(win32::Wide(own)) : fs::path();
}

// Registry values are never damaged as a whole file is: nothing is kept aside.
fs::path RegistryKey::DamagedFile() const { return {}; }

bool RegistryKey::Exists() const {
    OpenKey key;
    return ::RegOpenKeyExW(HKEY_CURRENT_USER, SubKeyOf(file_).c_str(), 0, KEY_READ, key.Out()) == ERROR_SUCCESS;
}

bool RegistryKey::CreateParent() const {
    OpenKey key;
    const std::wstring parent = ParentOf(SubKeyOf(file_));
    return ::RegCreateKeyExW(HKEY_CURRENT_USER, parent.c_str(), 0, nullptr, 0, KEY_READ, nullptr, key.Out(), nullptr) ==
           ERROR_SUCCESS;
}

StoredValue RegistryKey::Lookup(std::string_view name, std::size_t bufferSize) const {
    OpenKey key;
    const LSTATUS opened = ::RegOpenKeyExW(HKEY_CURRENT_USER, SubKeyOf(file_).c_str(), 0, KEY_READ, key.Out());
    if (opened == ERROR_FILE_NOT_FOUND) return {};
    if (opened != ERROR_SUCCESS) {
        Trace("settings key " + file_.string() + " cannot be read: " + win32::ErrorText(opened));
        return {StoredValue::State::Unreadable, {}};
    }
    const std::wstring valueName = win32::Wide(name);
    DWORD type = 0;
    DWORD bytes = 0;
    LSTATUS status = ::RegQueryValueExW(key.Get(), valueName.c_str(), nullptr, &type, nullptr, &bytes);
    if (status == ERROR_FILE_NOT_FOUND) return {};
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ))
        return {StoredValue::State::Unreadable, {}};
    std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
    status =
        ::RegQueryValueExW(key.Get(), valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &bytes);
    if (status != ERROR_SUCCESS) return {StoredValue::State::Unreadable, {}};
    // A string value may or may not carry its terminator.
    text.resize(bytes / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    std::string value = win32::Utf8(text);
    if (value.size() + 1 > bufferSize) return {StoredValue::State::Unreadable, {}};
    // A multi-string is read as the tool has always read it, as one C string: its first.
    if (type == REG_MULTI_SZ) value = value.substr(0, value.find('\0'));
    return {StoredValue::State::Found, std::move(value)};
}

WriteResult RegistryKey::Write(const std::vector<std::pair<std::string, std::string>>& changes, WriteWhen when) const {
    for (const auto& change : changes) {
        if (!settings_text::IsValidName(change.first)) return {WriteFailure::BadName, EINVAL, false, file_};
    }
    OpenKey key;
    const std::wstring subKey = SubKeyOf(file_);
    if (when == WriteWhen::KeyExists) {
        const LSTATUS opened = ::RegOpenKeyExW(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_SET_VALUE, key.Out());
        if (opened == ERROR_FILE_NOT_FOUND) return {WriteFailure::None, 0, false, file_};
        if (opened != ERROR_SUCCESS) return Failed(opened, file_);
    } else {
        // Whether this call made the key is the system's answer, so two programs
        // writing defaults at once cannot both see it missing.
        DWORD disposition = 0;
        const LSTATUS created = ::RegCreateKeyExW(HKEY_CURRENT_USER, subKey.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                                  nullptr, key.Out(), &disposition);
        if (created != ERROR_SUCCESS) return Failed(created, file_);
        if (when == WriteWhen::KeyMissing && disposition == REG_OPENED_EXISTING_KEY)
            return {WriteFailure::None, 0, false, file_};
    }
    for (const auto& [name, value] : changes) {
        const std::wstring valueName = win32::Wide(name);
        const std::wstring text = win32::Wide(value);
        const LSTATUS set =
            ::RegSetValueExW(key.Get(), valueName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
        if (set != ERROR_SUCCESS) return Failed(set, file_);
    }
    return {WriteFailure::None, 0, true, file_};
}

}  // namespace kalvio::platform
