/*
 * Finds a serial port again after its adapter went away. StableNameOf resolves a name to its
 * device and searches the port listing for another path to it; PortBack later accepts either name,
 * preferring the one the link opens.
 */
#include "link/PortPlace.h"

#include <filesystem>
#include <system_error>

#include "platform/SerialPort.h"
#include "platform/SerialPortList.h"

namespace kalvio::link {

namespace fs = std::filesystem;

std::string StableNameOf(const std::string& name) {
    const std::string path = platform::SerialPort::DevicePath(name);
    std::error_code error;
    const fs::path device = fs::canonical(path, error);
    if (error) return {};
    // A match must be an alias: neither the path asked about nor the device node itself, yet
    // leading to the same canonical device.
    for (const auto& entry : platform::ListSerialPorts(platform::DeviceRoot()))
        if (entry.path != path && entry.path != entry.device && entry.device == device.string()) return entry.path;
    return {};
}

bool PortBack(const PortPlace& place, std::string* openName) {
    const std::string path = platform::SerialPort::DevicePath(place.name);
    // A path outside the device folder (a simulator's link, say) is not in the listing.
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        if (openName) *openName = place.name;
        return true;
    }
    bool stableBack = false;
    for (const auto& entry : platform::ListSerialPorts(platform::DeviceRoot())) {
        if (entry.path == path || entry.path == place.name) {
            if (openName) *openName = place.name;
            return true;
        }
        // Only noted here, because a later entry may still match the link's own name, which wins.
        stableBack = stableBack || (!place.stable.empty() && entry.path == place.stable);
    }
    if (stableBack && openName) *openName = place.stable;
    return stableBack;
}

}  // namespace kalvio::link
