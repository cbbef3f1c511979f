#include "PtyServer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "RtuFraming.h"
#include "Uart.h"

namespace kalvio::sim {

using namespace std::chrono_literals;

namespace {

constexpr const char* kChannel = "rtu";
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

std::chrono::microseconds WireTime(std::size_t bytes, int baud) {
    if (baud <= 0) return 0us;
    // Ten bits a byte: start, eight data bits, stop.
    return std::chrono::microseconds(static_cast<long long>(bytes) * 10 * 1000000 / baud);
}

}  // namespace

PtyServer::PtyServer(const std::vector<LineUnit>& units, const LineFaults& line) : line_(line), noise_(line) {
    for (const LineUnit& unit : units) listeners_.push_back({unit, {}, {}});
}

PtyServer::~PtyServer() { Stop(); }

bool PtyServer::Start(const std::string& link, int baud, std::string& error) {
    if (!OpenPty(link, error)) return false;
    baud_ = baud;
    epoch_ = Clock::now();
    nextBurst_ = epoch_ + std::chrono::milliseconds(line_.burstEveryMs);
    thread_ = std::thread([this] { Run(); });
    return true;
}

bool PtyServer::OpenPty(const std::string& link, std::string& error) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        error = std::string("no pseudo-terminal: ") + std::strerror(errno);
        Close();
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
                Close();
                return false;
            }
            ::unlink(link.c_str());
        }
        if (::symlink(slavePath_.c_str(), link.c_str()) != 0) {
            error = "cannot place the symlink " + link + ": " + std::strerror(errno);
            Close();
            return false;
        }
        link_ = link;
    }
    return true;
}

void PtyServer::Close() {
    stop_.Signal();
    if (thread_.joinable()) thread_.join();
    if (master_ >= 0) ::close(master_);
    master_ = -1;
    // Only our own link goes: another simulator may have taken the name since.
    if (!link_.empty() && IsSymlinkTo(link_, slavePath_)) ::unlink(link_.c_str());
    link_.clear();
}

void PtyServer::Stop() {
    Close();
    pulled_ = false;
}

void PtyServer::Pull() {
    if (pulled_ || master_ < 0) return;
    pulledLink_ = link_;
    Close();
    pulled_ = true;
    // What the units had half heard went with the adapter.
    for (Listener& l : listeners_) {
        l.pending.clear();
        l.ended.clear();
    }
}

bool PtyServer::PutBack(std::string& error) {
    if (!pulled_) {
        error = "the adapter is not pulled";
        return false;
    }
    stop_.Reset();
    if (!OpenPty(pulledLink_, error)) return false;
    pulled_ = false;
    thread_ = std::thread([this] { Run(); });
    return true;
}

int PtyServer::PaceBaud(int lineBaud) const { return baud_ < 0 ? lineBaud : baud_; }

std::chrono::microseconds PtyServer::FrameGap(const Listener& listener, int lineBaud) {
    // 3.5 characters, and no less than 1.75 ms at the speeds above 19200.
    const int baud = listener.unit.baud > 0 ? listener.unit.baud : lineBaud;
    const std::chrono::microseconds least{1750};
    return baud > 0 ? std::max(least, std::chrono::microseconds((35 * 1000000LL + baud - 1) / baud)) : least;
}

bool PtyServer::NextFrameEnd(int lineBaud, Clock::time_point& at) const {
    bool any = false;
    for (const Listener& l : listeners_) {
        if (l.pending.empty()) continue;
        const Clock::time_point end = l.lastByteEnd + FrameGap(l, lineBaud);
        if (!any || end < at) at = end;
        any = true;
    }
    return any;
}

void PtyServer::Run() {
    // Bytes are stamped when they are read; after a blind wait they may have come any
    // time during it, and the earliest is the one that cannot glue a frame unfairly.
    bool blind = false;
    Clock::time_point blindSince{};
    while (!stop_.Signalled()) {
        const int lineBaud = LineSpeed(master_);
        // Frames whose silence has passed end first: bytes after it start a new frame.
        for (Listener& l : listeners_) {
            std::vector<std::vector<std::uint8_t>> ended;
            ended.swap(l.ended);
            if (!l.pending.empty() && Clock::now() >= l.lastByteEnd + FrameGap(l, lineBaud)) {
                ended.push_back(std::move(l.pending));
                l.pending.clear();
            }
            for (const auto& frame : ended) Serve(l, frame);
        }
        if (NoiseIfDue()) continue;
        Clock::time_point frameEnd{};
        bool waiting = NextFrameEnd(lineBaud, frameEnd);
        if (line_.burstBytes > 0 && line_.burstEveryMs > 0 && (!waiting || nextBurst_ < frameEnd)) {
            frameEnd = nextBurst_;
            waiting = true;
        }
        const timespec wait = TimeUntil(frameEnd);
        pollfd fds[2] = {{master_, POLLIN, 0}, {stop_.Fd(), POLLIN, 0}};
        const int n = ::ppoll(fds, 2, waiting ? &wait : nullptr, nullptr);
        if (n < 0 && errno != EINTR) break;
        if (n <= 0) continue;
        if (fds[1].revents) break;
        if (fds[0].revents & POLLIN) {
            std::uint8_t buffer[512];
            const ssize_t got = ::read(master_, buffer, sizeof buffer);
            if (got > 0) {
                // The pseudo-terminal hands the tool's bytes over at once; on a wire they
                // take their time, and the silence after them counts from their end.
                const std::vector<std::uint8_t> sent(buffer, buffer + got);
                const Clock::time_point now = blind ? blindSince : Clock::now();
                blind = false;
                FromTool(sent, now);
                continue;
            }
        }
        if (fds[0].revents & (POLLHUP | POLLERR)) {
            // Nobody has the slave side open; what was pending will never complete.
            for (Listener& l : listeners_) {
                l.pending.clear();
                l.ended.clear();
            }
            blindSince = Clock::now();
            if (!stop_.SleepFor(kIdlePoll)) break;
            int queued = 0;
            blind = ::ioctl(master_, FIONREAD, &queued) == 0 && queued > 0;
        }
    }
}

void PtyServer::FromTool(const std::vector<std::uint8_t>& sent, Clock::time_point at) {
    // Read again: the tool may have set another speed while the line waited.
    const int speed = LineSpeed(master_);
    std::vector<std::uint8_t> onWire = sent;
    noise_.Corrupt(onWire);
    Hear(nullptr, onWire, speed, speed, at, at + WireTime(sent.size(), PaceBaud(speed)));
    // The adapter's own receiver hears its transmitter as the bytes go out.
    Clock::time_point handedOver{};
    if (line_.echo) WritePaced(sent, PaceBaud(speed), handedOver);
}

bool PtyServer::NoiseIfDue() {
    if (line_.burstBytes <= 0 || line_.burstEveryMs <= 0 || Clock::now() < nextBurst_) return false;
    // From now: a line held up by a long reply gets one burst, not every one it missed.
    nextBurst_ = Clock::now() + std::chrono::milliseconds(line_.burstEveryMs);
    const int speed = LineSpeed(master_);
    const std::vector<std::uint8_t> burst = noise_.Burst(static_cast<std::size_t>(line_.burstBytes));
    const Clock::time_point start = Clock::now();
    Hear(nullptr, burst, speed, speed, start, start + WireTime(burst.size(), PaceBaud(speed)));
    Clock::time_point handedOver{};
    WritePaced(burst, PaceBaud(speed), handedOver);
    return true;
}

void PtyServer::Hear(const Listener* sender, const std::vector<std::uint8_t>& bytes, int sentBaud, int lineBaud,
                     Clock::time_point start, Clock::time_point end) {
    for (Listener& l : listeners_) {
        if (&l == sender) continue;
        const std::vector<std::uint8_t> heard = HeardAt(bytes, sentBaud, l.unit.baud);
        if (heard.empty()) continue;
        // What it heard before fell silent long enough before these bytes: a frame of its own.
        if (!l.pending.empty() && start >= l.lastByteEnd + FrameGap(l, lineBaud)) {
            l.ended.push_back(std::move(l.pending));
            l.pending.clear();
        }
        l.pending.insert(l.pending.end(), heard.begin(), heard.end());
        l.lastByteEnd = std::max(l.lastByteEnd, end);
    }
}

void PtyServer::Serve(Listener& listener, const std::vector<std::uint8_t>& frame) {
    Service& service = *listener.unit.service;
    if (!RtuFrameSound(frame.data(), frame.size())) {
        service.Log().Add(kChannel, Direction::Received, frame, "no valid frame, dropped");
        return;
    }
    Send(listener, service.ServeRtu(frame, kChannel));
}

void PtyServer::Send(const Listener& listener, const Delivery& delivery) {
    if (!delivery.answer) return;
    const int lineBaud = LineSpeed(master_);
    const int pace = PaceBaud(lineBaud);
    const int unitBaud = listener.unit.baud > 0 ? listener.unit.baud : lineBaud;
    // The request has ended with the line's silence; the unit answers after its own delay.
    if (delivery.delayMs > 0 && !stop_.SleepFor(std::chrono::milliseconds(delivery.delayMs))) return;
    for (std::size_t i = 0; i < delivery.pieces.size(); ++i) {
        if (i > 0 && !stop_.SleepFor(std::chrono::milliseconds(delivery.gapMs))) return;
        listener.unit.service->Log().Add(kChannel, Direction::Sent, delivery.pieces[i]);
        std::vector<std::uint8_t> onWire = delivery.pieces[i];
        noise_.Corrupt(onWire);
        // The tool's UART hears the unit's bytes at the line's speed, the other units at theirs.
        const Clock::time_point start = Clock::now();
        // The other units' silence counts from the moment the tool could see the last
        // byte: a stamp taken later would make a prompt next request look glued on.
        Clock::time_point end = start;
        if (!WritePaced(HeardAt(onWire, listener.unit.baud, lineBaud), pace, end)) return;
        Hear(&listener, onWire, unitBaud, lineBaud, start, end);
    }
}

bool PtyServer::WritePaced(const std::vector<std::uint8_t>& bytes, int baud, Clock::time_point& lastHandedOver) {
    // At a set line speed the bytes leave about a millisecond's worth at a time, each
    // handed over once its last bit is on the tool's side, as a UART would receive them.
    const std::size_t chunk =
        baud > 0 ? std::max<std::size_t>(1, static_cast<std::size_t>(baud) / 10000) : bytes.size();
    const Clock::time_point start = Clock::now();
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t n = std::min(chunk, bytes.size() - at);
        // Behind a latency timer a byte waits in the adapter for the timer's next tick.
        const Clock::time_point arrived = baud > 0 ? start + WireTime(at + n, baud) : start;
        const Clock::time_point due = HandedOnAt(arrived, epoch_, std::chrono::milliseconds(line_.latencyMs));
        if ((baud > 0 || line_.latencyMs > 0) && !stop_.SleepUntil(due)) return false;
        lastHandedOver = Clock::now();
        std::size_t done = 0;
        while (done < n) {
            const ssize_t wrote = ::write(master_, bytes.data() + at + done, n - done);
            if (wrote < 0 && errno != EAGAIN && errno != EINTR) return false;
            if (wrote > 0) done += static_cast<std::size_t>(wrote);
            if (wrote <= 0 && !stop_.SleepFor(1ms)) return false;
        }
        at += n;
    }
    return true;
}

}  // namespace kalvio::sim
