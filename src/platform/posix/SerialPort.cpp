#include "platform/SerialPort.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kalvio::platform {
namespace {

using Clock = std::chrono::steady_clock;

speed_t SpeedFor(int baudRate) {
    switch (baudRate) {
        case 1200: return B1200;
        case 2400: return B2400;
        case 4800: return B4800;
        case 9600: return B9600;
        case 19200: return B19200;
        case 38400: return B38400;
        case 57600: return B57600;
        case 115200: return B115200;
        default: return B0;
    }
}

// Rounded up: a wait cut to the whole millisecond below ends before the time it was given.
int MillisecondsUntil(Clock::time_point deadline) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits for the descriptor; 1 ready, 0 timed out, -1 the device failed or vanished.
int WaitFor(int fd, short events, int timeoutMs) {
    pollfd pfd{fd, events, 0};
    for (;;) {
        int n = ::poll(&pfd, 1, timeoutMs);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) return 0;
        if (pfd.revents & (events)) return 1;
        return -1;  // POLLHUP, POLLERR or POLLNVAL without data
    }
}

// Whether bytes written are still on their way out: queued in the driver, or (where
// the driver can tell) still in the transmitter.
bool Sending(int fd) {
    int queued = 0;
    if (::ioctl(fd, TIOCOUTQ, &queued) == 0 && queued > 0) return true;
    unsigned int lineStatus = 0;
    return ::ioctl(fd, TIOCSERGETLSR, &lineStatus) == 0 && !(lineStatus & TIOCSER_TEMT);
}

// tcdrain() has no time-out, so a wedged driver would hold the caller for good; the
// queue is watched instead, up to `deadline`.
bool DrainBefore(int fd, Clock::time_point deadline) {
    while (Sending(fd)) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::string GroupOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    group grp{};
    group* found = nullptr;
    std::vector<char> buffer(4096);
    if (::getgrgid_r(st.st_gid, &grp, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return std::to_string(st.st_gid);
    return found->gr_name;
}

SerialOpenError Describe(const std::string& path, int error) {
    SerialOpenError e;
    e.path = path;
    e.detail = path + ": " + std::strerror(error);
    switch (error) {
        case ENOENT:
        case ENODEV:
        case ENXIO: e.failure = OpenFailure::Missing; break;
        case EACCES:
        case EPERM:
            e.failure = OpenFailure::Denied;
            e.group = GroupOf(path);
            if (e.group.empty()) e.group = "dialout";  // Debian's group for serial lines
            break;
        case EBUSY:
        case EWOULDBLOCK: e.failure = OpenFailure::Busy; break;
        default: e.failure = OpenFailure::Other; break;
    }
    return e;
}

}  // namespace

SerialPort::~SerialPort() { Close(); }

std::string SerialPort::DevicePath(const std::string& name) {
    if (!name.empty() && name.front() == '/') return name;
    if (name.size() > 3 && name.compare(0, 3, "COM") == 0) {
        char* end = nullptr;
        long n = std::strtol(name.c_str() + 3, &end, 10);
        if (*end == '\0' && n >= 1) return "/dev/ttyS" + std::to_string(n - 1);
    }
    return "/dev/" + name;
}

std::string SerialPort::ShownName(const std::string& name) { return DevicePath(name); }

bool SerialPort::Open(const std::string& name, SerialOpenError* error) {
    Close();
    const std::string path = DevicePath(name);
    // The descriptor stays non-blocking: every wait below is a poll with a bound, so a
    // line without carrier or a pulled adapter can never stall the caller.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = Describe(path, errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
        if (error) *error = Describe(path, errno);
        ::close(fd);
        return false;
    }
    handle_ = fd;
    return true;
}

bool SerialPort::Configure(int baudRate) {
    if (handle_ < 0) return false;
    speed_t speed = SpeedFor(baudRate);
    if (speed == B0) return false;
    termios tio{};
    if (::tcgetattr(handle_, &tio) != 0) return false;
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~(CSIZE | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8;
    tio.c_iflag &= ~(INPCK | IXON | IXOFF);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0) return false;
    return ::tcsetattr(handle_, TCSANOW, &tio) == 0;
}

bool SerialPort::SetTimeouts(const SerialTimeouts& timeouts) {
    if (handle_ < 0) return false;
    timeouts_ = timeouts;
    return true;
}

bool SerialPort::EnableRs485Direction(std::string& detail) {
    if (handle_ < 0) return false;
    serial_rs485 rs485{};
    rs485.flags = SER_RS485_ENABLED | SER_RS485_RTS_ON_SEND;
    if (::ioctl(handle_, TIOCSRS485, &rs485) == 0) return true;
    detail = std::strerror(errno);
    return false;
}

bool SerialPort::Purge() { return handle_ >= 0 && ::tcflush(handle_, TCIOFLUSH) == 0; }

bool SerialPort::DiscardInput() { return handle_ >= 0 && ::tcflush(handle_, TCIFLUSH) == 0; }

long SerialPort::PendingInput() const {
    int pending = 0;
    return handle_ >= 0 && ::ioctl(handle_, FIONREAD, &pending) == 0 ? pending : 0;
}

long SerialPort::Write(const std::uint8_t* data, std::size_t size) {
    if (handle_ < 0) return -1;
    // Writing and draining share one bound, so a wedged driver cannot freeze the caller;
    // the frames we send are short.
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(handle_, data + done, size - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return done > 0 ? static_cast<long>(done) : -1;
        if (WaitFor(handle_, POLLOUT, MillisecondsUntil(deadline)) != 1) break;
    }
    if (!DrainBefore(handle_, deadline)) ::tcflush(handle_, TCOFLUSH);
    return static_cast<long>(done);
}

long SerialPort::Read(std::uint8_t* buffer, std::size_t capacity) {
    if (handle_ < 0) return -1;
    const auto total = timeouts_.perByte * static_cast<long>(capacity) + timeouts_.constant;
    const auto deadline = Clock::now() + total;
    std::size_t got = 0;
    while (got < capacity) {
        int timeoutMs = MillisecondsUntil(deadline);
        if (got > 0) {
            timeoutMs = std::min<int>(timeoutMs, static_cast<int>(timeouts_.interval.count()));
        }
        int ready = WaitFor(handle_, POLLIN, timeoutMs);
        if (ready == 0) break;
        if (ready < 0) return got > 0 ? static_cast<long>(got) : -1;
        ssize_t n = ::read(handle_, buffer + got, capacity - got);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return got > 0 ? static_cast<long>(got) : -1;  // EIO: the device went away
        got += static_cast<std::size_t>(n);
    }
    return static_cast<long>(got);
}

bool SerialPort::Close() {
    if (handle_ < 0) return true;
    int fd = handle_;
    handle_ = -1;
    ::ioctl(fd, TIOCNXCL);  // the exclusive flag outlives us while others hold the tty
    return ::close(fd) == 0;
}

}  // namespace kalvio::platform
