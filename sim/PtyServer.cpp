#include "PtyServer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "RtuFraming.h"
#include "Uart.h"

namespace kalvio::sim {

using namespace std::chrono_literals;

namespace {

constexpr const char* kChannel = "rtu";
// A frame whose length the function code cannot tell ends at this much line silence.
constexpr std::chrono::milliseconds kFrameSilence{20};
// While no one holds the slave side open the master reports a hang-up; look again after this.
constexpr std::chrono::milliseconds kIdlePoll{10};

void MakeRaw(int fd) {
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) return;
    ::cfmakeraw(&tio);
    ::tcsetattr(fd, TCSANOW, &tio);
}

bool IsSymlinkTo(const std::string& link, const std::string& target) {
    char buffer[4096];
    const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer - 1);
    return n >= 0 && std::string(buffer, static_cast<std::size_t>(n)) == target;
}

// The silence that ends a frame for a receiver at `baud`: 3.5 characters, at least
// 1.75 ms; a receiver that follows the line (0) takes the shortest.
std::chrono::microseconds FrameGap(int baud) {
    const std::chrono::microseconds least{1750};
    return baud > 0 ? std::max(least, std::chrono::microseconds(35 * 1000000LL / baud)) : least;
}

std::chrono::microseconds WireTime(std::size_t bytes, int baud) {
    if (baud <= 0) return 0us;
    // Ten bits a byte: start, eight data bits, stop.
    return std::chrono::microseconds(static_cast<long long>(bytes) * 10 * 1000000 / baud);
}

}  // namespace

PtyServer::PtyServer(const std::vector<LineUnit>& units) {
    for (const LineUnit& unit : units) listeners_.push_back({unit, {}});
}

PtyServer::~PtyServer() { Stop(); }

bool PtyServer::Start(const std::string& link, int baud, std::string& error) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        error = std::string("no pseudo-terminal: ") + std::strerror(errno);
        Stop();
        return false;
    }
    slavePath_ = ::ptsname(master_);
    MakeRaw(master_);
    // Raw on the slave side from the start: a terminal that echoed would hand our
    // replies back to us as requests before the tool sets its own line settings.
    const int slave = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave >= 0) {
        MakeRaw(slave);
        ::close(slave);
    }
    if (!link.empty()) {
        struct stat st {};
        if (::lstat(link.c_str(), &st) == 0) {
            if (!S_ISLNK(st.st_mode)) {
                error = link + " exists and is not a symlink; not replacing it";
                Stop();
                return false;
            }
            ::unlink(link.c_str());
        }
        if (::symlink(slavePath_.c_str(), link.c_str()) != 0) {
            error = "cannot place the symlink " + link + ": " + std::strerror(errno);
            Stop();
            return false;
        }
        link_ = link;
    }
    baud_ = baud;
    thread_ = std::thread([this] { Run(); });
    return true;
}

void PtyServer::Stop() {
    stop_.Signal();
    if (thread_.joinable()) thread_.join();
    if (master_ >= 0) ::close(master_);
    master_ = -1;
    // Only our own link goes: another simulator may have taken the name since.
    if (!link_.empty() && IsSymlinkTo(link_, slavePath_)) ::unlink(link_.c_str());
    link_.clear();
}

int PtyServer::PaceBaud(int lineBaud) const { return baud_ < 0 ? lineBaud : baud_; }

void PtyServer::Run() {
    const auto anyPending = [this] {
        for (const Listener& l : listeners_)
            if (!l.pending.empty()) return true;
        return false;
    };
    while (!stop_.Signalled()) {
        pollfd fds[2] = {{master_, POLLIN, 0}, {stop_.Fd(), POLLIN, 0}};
        const int timeout = anyPending() ? static_cast<int>(kFrameSilence.count()) : -1;
        const int n = ::poll(fds, 2, timeout);
        if (n < 0 && errno != EINTR) break;
        if (fds[1].revents) break;
        if (n == 0) {
            for (Listener& l : listeners_) ServeFrames(l, true);
            continue;
        }
        if (fds[0].revents & POLLIN) {
            std::uint8_t buffer[512];
            const ssize_t got = ::read(master_, buffer, sizeof buffer);
            if (got > 0) {
                const std::vector<std::uint8_t> sent(buffer, buffer + got);
                const int lineBaud = LineSpeed(master_);
                const auto now = std::chrono::steady_clock::now();
                for (Listener& l : listeners_) {
                    // A pause on the line ends what the unit heard before it, sound or not.
                    if (!l.pending.empty() && now - l.lastHeard >= FrameGap(l.unit.baud)) ServeFrames(l, true);
                    l.lastHeard = now;
                    const std::vector<std::uint8_t> heard = HeardAt(sent, lineBaud, l.unit.baud);
                    l.pending.insert(l.pending.end(), heard.begin(), heard.end());
                    ServeFrames(l, false);
                }
                continue;
            }
        }
        if (fds[0].revents & (POLLHUP | POLLERR)) {
            // Nobody has the slave side open; what was pending will never complete.
            for (Listener& l : listeners_) l.pending.clear();
            if (!stop_.SleepFor(kIdlePoll)) break;
        }
    }
}

void PtyServer::ServeFrames(Listener& listener, bool silence) {
    std::vector<std::uint8_t>& pending = listener.pending;
    Service& service = *listener.unit.service;
    for (;;) {
        const RtuSplit split = SplitRtu(pending.data(), pending.size(), silence);
        if (split.action == RtuSplit::Wait) return;
        if (split.action == RtuSplit::Drop) {
            service.Log().Add(kChannel, Direction::Received, pending, "no valid frame, dropped");
            pending.clear();
            return;
        }
        std::vector<std::uint8_t> frame(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(split.length));
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(split.length));
        Send(listener, service.ServeRtu(frame, kChannel), frame.size());
    }
}

void PtyServer::Send(const Listener& listener, const Delivery& delivery, std::size_t requestSize) {
    if (!delivery.answer) return;
    const int lineBaud = LineSpeed(master_);
    const int pace = PaceBaud(lineBaud);
    // The request took its wire time to arrive; the unit answers only after that.
    auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(WireTime(requestSize, pace)) +
                 std::chrono::milliseconds(delivery.delayMs);
    if (delay.count() > 0 && !stop_.SleepFor(delay)) return;
    for (std::size_t i = 0; i < delivery.pieces.size(); ++i) {
        if (i > 0 && !stop_.SleepFor(std::chrono::milliseconds(delivery.gapMs))) return;
        listener.unit.service->Log().Add(kChannel, Direction::Sent, delivery.pieces[i]);
        // The tool's UART hears the unit's bytes at the line's speed.
        WritePaced(HeardAt(delivery.pieces[i], listener.unit.baud, lineBaud), pace);
    }
}

void PtyServer::WritePaced(const std::vector<std::uint8_t>& bytes, int baud) {
    // At a set line speed the bytes leave a few at a time, as a UART would send them.
    const std::size_t chunk = baud > 0 ? std::max<std::size_t>(1, static_cast<std::size_t>(baud) / 2000) : bytes.size();
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t n = std::min(chunk, bytes.size() - at);
        const ssize_t done = ::write(master_, bytes.data() + at, n);
        if (done < 0 && errno != EAGAIN && errno != EINTR) return;
        if (done > 0) at += static_cast<std::size_t>(done);
        if (done <= 0 && !stop_.SleepFor(1ms)) return;
        if (baud > 0 && done > 0 &&
            !stop_.SleepFor(std::chrono::duration_cast<std::chrono::milliseconds>(WireTime(n, baud))))
            return;
    }
}

}  // namespace kalvio::sim
