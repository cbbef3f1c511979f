#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kalvio::platform {

// A serial device found on this machine: the path to open, what a user reads, and the
// device node the path leads to.
struct SerialPortEntry {
    std::string path;
    std::string label;
    std::string device;
    bool operator==(const SerialPortEntry&) const = default;
};

// The folder that holds the device nodes: KALVIO_DEVICE_ROOT when set (tests, a
// container), otherwise /dev.
std::filesystem::path DeviceRoot();

// The stable names under serial/by-id first (labelled with maker, model and serial
// number, and the device they lead to), then every ttyUSB, ttyACM and ttyS node, each
// kind in numeric order. Links whose device has gone are left out.
std::vector<SerialPortEntry> ListSerialPorts(const std::filesystem::path& root);

// "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0" -> "FTDI FT232R USB UART A50285BI".
std::string ReadableStableName(std::string_view linkName);

}  // namespace kalvio::platform
