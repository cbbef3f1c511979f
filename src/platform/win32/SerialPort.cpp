#include "platform/SerialPort.h"

#include <windows.h>

#include <climits>
#include <cstdlib>

#include "platform/win32/Wide.h"

namespace kalvio::platform {
namespace {

HANDLE HandleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

DWORD Milliseconds(std::chrono::milliseconds duration) {
    return duration.count() <= 0 ? 0 : static_cast<DWORD>(duration.count());
}

// A port another program holds answers "access denied" on Windows: that is the busy
// case, not a matter of rights. The user is told the port by its own name (COM9); the
// device path (\\.\COM9) is for the trace.
SerialOpenError Describe(const std::string& name, const std::string& path, DWORD error) {
    SerialOpenError e;
    e.path = SerialPort::ShownName(name);
    e.detail = path + ": " + win32::ErrorText(error);
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_DEV_NOT_EXIST:
        case ERROR_BAD_UNIT: e.failure = OpenFailure::Missing; break;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_BUSY: e.failure = OpenFailure::Busy; break;
        default: e.failure = OpenFailure::Other; break;
    }
    return e;
}

}  // namespace

SerialPort::~SerialPort() { Close(); }

// COM10 and above exist only under the device namespace, so every COM name goes there.
std::string SerialPort::DevicePath(const std::string& name) {
    if (name.starts_with("\\\\")) return name;
    return "\\\\.\\" + name;
}

std::string SerialPort::ShownName(const std::string& name) { return name; }

bool SerialPort::Open(const std::string& name, SerialOpenError* error) {
    Close();
    const std::string path = DevicePath(name);
    // Not shared, synchronous: a second opener is refused by the system itself.
    const HANDLE handle =
        ::CreateFileW(win32::Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        if (error) *error = Describe(name, path, ::GetLastError());
        return false;
    }
    handle_ = reinterpret_cast<std::intptr_t>(handle);
    return true;
}

bool SerialPort::Configure(int baudRate) {
    if (handle_ == kNoHandle) return false;
    switch (baudRate) {
        case 1200:
        case 2400:
        case 4800:
        case 9600:
        case 19200:
        case 38400:
        case 57600:
        case 115200: break;
        default: return false;
    }
    // The line as the port has it, with only speed, parity check, size and stop bits set.
    DCB line{};
    line.DCBlength = sizeof line;
    if (!::GetCommState(HandleOf(handle_), &line)) return false;
    line.BaudRate = static_cast<DWORD>(baudRate);
    line.fParity = FALSE;
    line.ByteSize = 8;
    line.StopBits = ONESTOPBIT;
    return ::SetCommState(HandleOf(handle_), &line) != 0;
}

bool SerialPort::SetTimeouts(const SerialTimeouts& timeouts) {
    if (handle_ == kNoHandle) return false;
    COMMTIMEOUTS applied{};
    if (!::GetCommTimeouts(HandleOf(handle_), &applied)) return false;
    applied.ReadTotalTimeoutMultiplier = Milliseconds(timeouts.perByte);
    applied.ReadTotalTimeoutConstant = Milliseconds(timeouts.constant);
    // No total bound means "what has arrived, at once", as on Linux; to Windows, zero
    // totals with an interval would mean waiting for the first byte for ever. The line
    // scan asks this when a probe's wait for an answer has already run out.
    const bool atOnce = applied.ReadTotalTimeoutMultiplier == 0 && applied.ReadTotalTimeoutConstant == 0;
    applied.ReadIntervalTimeout = atOnce ? MAXDWORD : Milliseconds(timeouts.interval);
    // Writes never time out.
    applied.WriteTotalTimeoutMultiplier = 0;
    applied.WriteTotalTimeoutConstant = 0;
    if (!::SetCommTimeouts(HandleOf(handle_), &applied)) return false;
    timeouts_ = timeouts;
    return true;
}

bool SerialPort::EnableRs485Direction(std::string& detail) {
    if (handle_ == kNoHandle) return false;
    DCB line{};
    line.DCBlength = sizeof line;
    if (::GetCommState(HandleOf(handle_), &line)) {
        line.fRtsControl = RTS_CONTROL_TOGGLE;
        if (::SetCommState(HandleOf(handle_), &line)) return true;
    }
    detail = win32::ErrorText(::GetLastError());
    return false;
}

bool SerialPort::Purge() {
    return handle_ != kNoHandle && ::PurgeComm(HandleOf(handle_), PURGE_TXCLEAR | PURGE_RXCLEAR) != 0;
}

bool SerialPort::DiscardInput() { return handle_ != kNoHandle && ::PurgeComm(HandleOf(handle_), PURGE_RXCLEAR) != 0; }

long SerialPort::PendingInput() const {
    if (handle_ == kNoHandle) return 0;
    DWORD errors = 0;
    COMSTAT status{};
    return ::ClearCommError(HandleOf(handle_), &errors, &status) ? static_cast<long>(status.cbInQue) : 0;
}

long SerialPort::Write(const std::uint8_t* data, std::size_t size) {
    if (handle_ == kNoHandle) return -1;
    DWORD written = 0;
    const BOOL ok =
        ::WriteFile(HandleOf(handle_), data, static_cast<DWORD>(size > LONG_MAX ? LONG_MAX : size), &written, nullptr);
    if (!ok && written == 0) return -1;
    return static_cast<long>(written);
}

// The port's own time-outs end the read: the system applies the interval and the total.
long SerialPort::Read(std::uint8_t* buffer, std::size_t capacity) {
    if (handle_ == kNoHandle) return -1;
    DWORD got = 0;
    const BOOL ok = ::ReadFile(HandleOf(handle_), buffer, static_cast<DWORD>(capacity > LONG_MAX ? LONG_MAX : capacity),
                               &got, nullptr);
    if (!ok) return got > 0 ? static_cast<long>(got) : -1;
    return static_cast<long>(got);
}

bool SerialPort::Close() {
    if (handle_ == kNoHandle) return true;
    const HANDLE handle = HandleOf(handle_);
    handle_ = kNoHandle;
    return ::CloseHandle(handle) != 0;
}

}  // namespace kalvio::platform
