#include "platform/SerialPortList.h"

// clang-format off: the GUIDs of devguid.h are defined here, once.
#include <windows.h>
#include <initguid.h>
#include <devguid.h>
#include <setupapi.h>
// clang-format on

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>

#include "platform/win32/Wide.h"

namespace kalvio::platform {
namespace fs = std::filesystem;

namespace {

constexpr const wchar_t* kSerialMap = L"HARDWARE\\DEVICEMAP\\SERIALCOMM";

// COM12 -> 12, so COM10 sorts after COM9; anything else after every COM port.
unsigned long PortNumber(const std::string& name) {
    if (name.size() > 3 && name.compare(0, 3, "COM") == 0) {
        char* end = nullptr;
        const unsigned long n = std::strtoul(name.c_str() + 3, &end, 10);
        if (*end == '\0') return n;
    }
    return ULONG_MAX;
}

// The adapters' own names ("USB Serial Port (COM5)") by port name, where the system
// keeps one.
std::map<std::string, std::string> FriendlyNames() {
    std::map<std::string, std::string> names;
    const HDEVINFO devices = ::SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE) return names;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD i = 0; ::SetupDiEnumDeviceInfo(devices, i, &device); ++i) {
        const HKEY key = ::SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
        if (key == INVALID_HANDLE_VALUE) continue;
        wchar_t port[64] = {};
        DWORD bytes = sizeof port - sizeof(wchar_t);
        DWORD type = 0;
        const bool named = ::RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(port),
                                              &bytes) == ERROR_SUCCESS &&
                           type == REG_SZ;
        ::RegCloseKey(key);
        wchar_t friendly[256] = {};
        if (named && ::SetupDiGetDeviceRegistryPropertyW(devices, &device, SPDRP_FRIENDLYNAME, nullptr,
                                                         reinterpret_cast<BYTE*>(friendly),
                                                         sizeof friendly - sizeof(wchar_t), nullptr))
            names[win32::Utf8(port)] = win32::Utf8(friendly);
    }
    ::SetupDiDestroyDeviceInfoList(devices);
    return names;
}

}  // namespace

// Windows names its ports itself; the folder matters only where a test points at one.
fs::path DeviceRoot() {
    const char* root = std::getenv("KALVIO_DEVICE_ROOT");
    return root && *root ? fs::path(win32::Wide(root)) : fs::path();
}

// The system's serial-port map: one value per port, the kernel device as its name and
// the COM name as its data.
std::vector<SerialPortEntry> ListSerialPorts(const fs::path&) {
    std::vector<SerialPortEntry> ports;
    HKEY map = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSerialMap, 0, KEY_READ, &map) != ERROR_SUCCESS) return ports;
    const std::map<std::string, std::string> friendly = FriendlyNames();
    for (DWORD i = 0;; ++i) {
        wchar_t device[256];
        DWORD deviceLength = 256;
        wchar_t port[64] = {};
        DWORD bytes = sizeof port - sizeof(wchar_t);
        DWORD type = 0;
        const LSTATUS status =
            ::RegEnumValueW(map, i, device, &deviceLength, nullptr, &type, reinterpret_cast<BYTE*>(port), &bytes);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS || type != REG_SZ) continue;
        const std::string name = win32::Utf8(port);
        const auto known = friendly.find(name);
        const std::string label = known != friendly.end() ? known->second : name;
        ports.push_back({name, label, win32::Utf8(std::wstring_view(device, deviceLength))});
    }
    ::RegCloseKey(map);
    std::sort(ports.begin(), ports.end(), [](const auto& a, const auto& b) {
        return std::tuple(PortNumber(a.path), a.path) < std::tuple(PortNumber(b.path), b.path);
    });
    return ports;
}

}  // namespace kalvio::platform
