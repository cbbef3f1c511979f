#include "platform/DeviceWatch.h"

#include <windows.h>

namespace kalvio::platform {
namespace {

// Ports come and go as values of the serial-port map, which itself is made with the
// first port: its parent is watched, subtree included.
constexpr const wchar_t* kDeviceMap = L"HARDWARE\\DEVICEMAP";
// An adapter's driver may write the map more than once; a burst is reported once.
constexpr DWORD kSettleMs = 150;
constexpr int kSettleRounds = 6;

}  // namespace

struct DeviceWatch::System {
    HKEY map = nullptr;
    HANDLE changed = nullptr;
    HANDLE wake = nullptr;

    // A watch ends with its first signal; this asks for the next one. Thread-agnostic,
    // as the watching thread is not the one that made the watch.
    bool Arm() const {
        return ::RegNotifyChangeKeyValue(
                   map, TRUE, REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET | REG_NOTIFY_THREAD_AGNOSTIC, changed,
                   TRUE) == ERROR_SUCCESS;
    }
};

// The root names Linux's device folder, which the watch there keeps; the serial-port map
// has none, so it goes unused.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
DeviceWatch::DeviceWatch(std::filesystem::path) : system_(std::make_unique<System>()) {
    System& s = *system_;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDeviceMap, 0, KEY_NOTIFY | KEY_READ, &s.map) != ERROR_SUCCESS)
        s.map = nullptr;
    s.changed = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    s.wake = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (s.map && s.changed && !s.Arm()) {
        ::RegCloseKey(s.map);
        s.map = nullptr;
    }
}

DeviceWatch::~DeviceWatch() {
    if (system_->map) ::RegCloseKey(system_->map);
    if (system_->changed) ::CloseHandle(system_->changed);
    if (system_->wake) ::CloseHandle(system_->wake);
}

bool DeviceWatch::Valid() const { return system_->map && system_->changed && system_->wake; }

bool DeviceWatch::WaitForChange(std::chrono::milliseconds bound) {
    if (!Valid()) return false;
    System& s = *system_;
    const HANDLE events[2] = {s.changed, s.wake};
    const DWORD waited = ::WaitForMultipleObjects(2, events, FALSE, static_cast<DWORD>(bound.count()));
    if (waited != WAIT_OBJECT_0) return false;
    s.Arm();
    for (int round = 0; round < kSettleRounds && ::WaitForSingleObject(s.changed, kSettleMs) == WAIT_OBJECT_0; ++round)
        s.Arm();
    return true;
}

void DeviceWatch::Wake() {
    if (system_->wake) ::SetEvent(system_->wake);
}

}  // namespace kalvio::platform
