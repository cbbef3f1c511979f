/*
 * Lists serial ports from the entries under a device root. The stable by-id links come first,
 * sorted by path, then the kernel's nodes sorted by kind and number, so an adapter that has both
 * shows up twice. A folder that cannot be opened adds nothing to the list and raises no error.
 */
#include "platform/SerialPortList.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <tuple>

namespace kalvio::platform {
namespace fs = std::filesystem;

namespace {

// The kernel's names for serial lines, in the order a user looks for them.
constexpr std::string_view kKernelPrefixes[] = {"ttyUSB", "ttyACM", "ttyS"};

struct KernelName {
    // Index into kKernelPrefixes, which makes the order of that table the sort order of the list.
    std::size_t kind;
    unsigned long number;
    std::string name;
};

// ttyUSB0 -> {0, 0}; a name with anything but digits after its prefix is no line.
bool ParseKernelName(const std::string& name, KernelName& out) {
    for (std::size_t kind = 0; kind < std::size(kKernelPrefixes); ++kind) {
        const std::string_view prefix = kKernelPrefixes[kind];
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        // Six digits at most keep std::stoul within range, so it cannot throw on a long name. No
        // other prefix could fit a name that fails here, so the search ends.
        if (digits.size() > 6 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        out = {kind, std::stoul(digits), name};
        return true;
    }
    return false;
}

std::vector<SerialPortEntry> StableNames(const fs::path& root) {
    std::vector<SerialPortEntry> found;
    std::error_code ec;
    for (const auto& link : fs::directory_iterator(root / "serial" / "by-id", ec)) {
        std::error_code linkError;
        // A link left behind by a pulled adapter leads nowhere.
        if (!fs::exists(link.path(), linkError)) continue;
        // The resolved path names the node behind the link, such as ttyUSB0, and its last part
        // goes in brackets after the readable name. The adapter can vanish after the check above,
        // hence the second error test.
        const fs::path target = fs::canonical(link.path(), linkError);
        if (linkError) continue;
        const std::string name = link.path().filename().string();
        found.push_back({link.path().string(), ReadableStableName(name) + " (" + target.filename().string() + ")",
                         target.string()});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    return found;
}

std::vector<SerialPortEntry> KernelNodes(const fs::path& root) {
    std::vector<KernelName> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root, ec)) {
        KernelName parsed;
        std::error_code typeError;
        if (ParseKernelName(entry.path().filename().string(), parsed) && !entry.is_directory(typeError))
            names.push_back(std::move(parsed));
    }
    // Comparing numbers and not text puts ttyUSB2 before ttyUSB10.
    std::sort(names.begin(), names.end(),
              [](const auto& a, const auto& b) { return std::tie(a.kind, a.number) < std::tie(b.kind, b.number); });
    std::vector<SerialPortEntry> found;
    for (const auto& n : names) {
        const std::string path = (root / n.name).string();
        found.push_back({path, path, path});
    }
    return found;
}

}  // namespace

// An empty variable counts as unset and gives /dev.
fs::path DeviceRoot() {
    const char* root = std::getenv("KALVIO_DEVICE_ROOT");
    return root && *root ? fs::path(root) : fs::path("/dev");
}

std::vector<SerialPortEntry> ListSerialPorts(const fs::path& root) {
    std::vector<SerialPortEntry> ports = StableNames(root);
    std::vector<SerialPortEntry> nodes = KernelNodes(root);
    ports.insert(ports.end(), nodes.begin(), nodes.end());
    return ports;
}

// "usb-Serial_Adapter_12-if00-port0" becomes "Serial Adapter 12": the dash at index 3 ends the
// bus, and the last "-if" starts the tail. A first dash beyond index 4 belongs to the name and
// stays, as in "Serial-Adapter".
std::string ReadableStableName(std::string_view linkName) {
    std::string name(linkName);
    // The bus in front ("usb-", "pci-") says nothing a user needs.
    if (const auto dash = name.find('-'); dash != std::string::npos && dash <= 4) name.erase(0, dash + 1);
    // The interface and port number behind ("-if00", "-if00-port0") neither.
    if (const auto iface = name.rfind("-if"); iface != std::string::npos && iface > 0) name.erase(iface);
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

}  // namespace kalvio::platform
