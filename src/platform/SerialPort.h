#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kalvio::platform {

// Read time-outs of a serial line: a read ends `interval` after the last byte that
// arrived, or when `perByte` × requested bytes + `constant` have passed in all.
struct SerialTimeouts {
    std::chrono::milliseconds interval{50};
    std::chrono::milliseconds perByte{2};
    std::chrono::milliseconds constant{10};
};

// Why a port could not be opened, in the terms a user can act on.
enum class OpenFailure { None, Missing, Denied, Busy, Other };

struct SerialOpenError {
    OpenFailure failure = OpenFailure::None;
    std::string path;    // the port as the user reads it: the device tried, COM9 on Windows
    std::string group;   // the device's group, when access was denied
    std::string detail;  // the system's words
};

// One serial device, opened exclusively, in raw 8-bit mode.
class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // "COMn" names the usual Linux device of port n; a name starting with '/' is a path.
    // On Windows every name is a device of the system's own ("\\.\COMn").
    static std::string DevicePath(const std::string& name);
    // The port as a message names it: the device on Linux, the user's own name (COM9) on
    // Windows, whose device path is for the trace.
    static std::string ShownName(const std::string& name);

    // False when the device is missing, refused or already opened by someone else;
    // `error` then says which and why.
    bool Open(const std::string& name, SerialOpenError* error = nullptr);
    // 8 data bits, one stop bit, parity check off, raw bytes. False for an unsupported
    // baud rate or when the driver rejects the settings.
    bool Configure(int baudRate);
    bool SetTimeouts(const SerialTimeouts& timeouts);
    // Asks the driver to switch an RS-485 transceiver's direction with RTS, on while
    // sending. False, with the system's words in `detail`, where the driver refuses.
    bool EnableRs485Direction(std::string& detail);
    bool Purge();
    // Drops what arrived and was not read yet.
    bool DiscardInput();
    // Bytes received and not yet read; 0 when unknown.
    long PendingInput() const;
    // Writes all bytes and waits until they have left, within a bound; returns how many
    // were handed to the driver, -1 when the port failed. What has not left by the
    // bound is dropped, so it never goes out in front of a later frame.
    long Write(const std::uint8_t* data, std::size_t size);
    // Reads up to `capacity` bytes under the time-outs; returns the count (0 when
    // nothing arrived) or -1 when the port failed (e.g. the adapter was pulled).
    long Read(std::uint8_t* buffer, std::size_t capacity);
    bool Close();
    bool IsOpen() const { return handle_ != kNoHandle; }

private:
    // A descriptor, or a Windows handle or socket; kNoHandle when closed.
    static constexpr std::intptr_t kNoHandle = -1;
    std::intptr_t handle_ = kNoHandle;
    SerialTimeouts timeouts_;
};

}  // namespace kalvio::platform
