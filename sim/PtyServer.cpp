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

}  // namespace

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

std::chrono::microseconds PtyServer::WireTime(std::size_t bytes) const {
    if (baud_ <= 0) return 0us;
    // Ten bits a byte: start, eight data bits, stop.
    return std::chrono::microseconds(static_cast<long long>(bytes) * 10 * 1000000 / baud_);
}

void PtyServer::Run() {
    std::vector<std::uint8_t> pending;
    while (!stop_.Signalled()) {
        pollfd fds[2] = {{master_, POLLIN, 0}, {stop_.Fd(), POLLIN, 0}};
        const int timeout = pending.empty() ? -1 : static_cast<int>(kFrameSilence.count());
        const int n = ::poll(fds, 2, timeout);
        if (n < 0 && errno != EINTR) break;
        if (fds[1].revents) break;
        if (n == 0) {
            ServeFrames(pending, true);
            continue;
        }
        if (fds[0].revents & POLLIN) {
            std::uint8_t buffer[512];
            const ssize_t got = ::read(master_, buffer, sizeof buffer);
            if (got > 0) {
                pending.insert(pending.end(), buffer, buffer + got);
                ServeFrames(pending, false);
                continue;
            }
        }
        if (fds[0].revents & (POLLHUP | POLLERR)) {
            // Nobody has the slave side open; what was pending will never complete.
            pending.clear();
            if (!stop_.SleepFor(kIdlePoll)) break;
        }
    }
}

void PtyServer::ServeFrames(std::vector<std::uint8_t>& pending, bool silence) {
    for (;;) {
        const RtuSplit split = SplitRtu(pending.data(), pending.size(), silence);
        if (split.action == RtuSplit::Wait) return;
        if (split.action == RtuSplit::Drop) {
            service_.Log().Add(kChannel, Direction::Received, pending, "no valid frame, dropped");
            pending.clear();
            return;
        }
        std::vector<std::uint8_t> frame(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(split.length));
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(split.length));
        Send(service_.ServeRtu(frame, kChannel), frame.size());
    }
}

void PtyServer::Send(const Delivery& delivery, std::size_t requestSize) {
    if (!delivery.answer) return;
    // The request took its wire time to arrive; the unit answers only after that.
    auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(WireTime(requestSize)) +
                 std::chrono::milliseconds(delivery.delayMs);
    if (delay.count() > 0 && !stop_.SleepFor(delay)) return;
    for (std::size_t i = 0; i < delivery.pieces.size(); ++i) {
        if (i > 0 && !stop_.SleepFor(std::chrono::milliseconds(delivery.gapMs))) return;
        service_.Log().Add(kChannel, Direction::Sent, delivery.pieces[i]);
        WritePaced(delivery.pieces[i]);
    }
}

void PtyServer::WritePaced(const std::vector<std::uint8_t>& bytes) {
    // At a set line speed the bytes leave a few at a time, as a UART would send them.
    const std::size_t chunk =
        baud_ > 0 ? std::max<std::size_t>(1, static_cast<std::size_t>(baud_) / 2000) : bytes.size();
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t n = std::min(chunk, bytes.size() - at);
        const ssize_t done = ::write(master_, bytes.data() + at, n);
        if (done < 0 && errno != EAGAIN && errno != EINTR) return;
        if (done > 0) at += static_cast<std::size_t>(done);
        if (done <= 0 && !stop_.SleepFor(1ms)) return;
        if (baud_ > 0 && done > 0 &&
            !stop_.SleepFor(std::chrono::duration_cast<std::chrono::milliseconds>(WireTime(n))))
            return;
    }
}

}  // namespace kalvio::sim
