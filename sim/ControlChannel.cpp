/*
 * Serves line-based commands on a Unix-domain socket and on stdin: a line goes to run_, and what
 * it returns goes back followed by a newline. AcceptLoop starts a thread per client, so run_ can
 * be called from several threads at once and must guard what it shares. The loops poll the stop_
 * descriptor beside their own and never read from it, so one thread that sees the signal does not
 * take it from the others. Stop signals first, then joins, and only then closes the listener and
 * removes the socket file.
 */
#include "ControlChannel.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kalvio::sim {

namespace {

// A line longer than this is no command; the client is cut off.
constexpr std::size_t kMaxLine = 4096;

// Sends `text` unless stopped first: a client that never reads its replies must not
// keep the simulator from ending.
bool WriteAll(int fd, const std::string& text, const Wakeup& stop) {
    for (std::size_t at = 0; at < text.size();) {
        pollfd fds[2] = {{fd, POLLOUT, 0}, {stop.Fd(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) return false;
        if (fds[1].revents) return false;
        if (!(fds[0].revents & (POLLOUT | POLLERR | POLLHUP))) continue;
        // MSG_NOSIGNAL turns a send to a departed client into an error instead of a SIGPIPE that
        // would end the process. MSG_DONTWAIT keeps a full socket buffer from blocking here, where
        // a stop would go unseen; EAGAIN leads back to poll.
        const ssize_t n = ::send(fd, text.data() + at, text.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads from `fd` until stopped or closed, handing each complete line to `line`.
void ReadLines(int fd, const Wakeup& stop, const std::function<bool(const std::string&)>& line) {
    std::string pending;
    for (;;) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {stop.Fd(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
        if (fds[1].revents) return;
        char buffer[512];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        pending.append(buffer, static_cast<std::size_t>(n));
        // One read may bring several commands or part of one: after "stat" and then "us\nli",
        // "status" is handed on and "li" waits in `pending`. A last line without a newline is
        // dropped when the input ends.
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            std::string text = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!text.empty() && text.back() == '\r') text.pop_back();
            if (!line(text)) return;
        }
        if (pending.size() > kMaxLine) return;
    }
}

}  // namespace

ControlChannel::~ControlChannel() { Stop(); }

bool ControlChannel::ListenAt(const std::string& path, std::string& error) {
    sockaddr_un sa{};
    // An equal size is refused too, as the zeroed `sa` must keep a terminating zero after the
    // path: of the 108 bytes on Linux, 107 are usable.
    if (path.size() >= sizeof sa.sun_path) {
        error = "control socket path too long: " + path;
        return false;
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            error = path + " exists and is not a socket; not replacing it";
            return false;
        }
        ::unlink(path.c_str());
    }
    sa.sun_family = AF_UNIX;
    std::memcpy(sa.sun_path, path.c_str(), path.size());
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
        ::listen(listener_, 4) != 0) {
        error = path + ": " + std::strerror(errno);
        if (listener_ >= 0) ::close(listener_);
        listener_ = -1;
        return false;
    }
    path_ = path;
    threads_.emplace_back([this] { AcceptLoop(); });
    return true;
}

void ControlChannel::ReadStdin() {
    threads_.emplace_back([this] { StdinLoop(); });
}

void ControlChannel::Stop() {
    stop_.Signal();
    for (auto& t : threads_)
        if (t.joinable()) t.join();
    threads_.clear();
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
    if (!path_.empty()) ::unlink(path_.c_str());
    path_.clear();
}

void ControlChannel::AcceptLoop() {
    std::vector<std::thread> clients;
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {stop_.Fd(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) break;
        if (fds[1].revents) break;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) clients.emplace_back([this, fd] { ServeClient(fd); });
    }
    // Stop joins only this thread, so the clients must have ended before it returns; they still
    // use run_ and stop_.
    for (auto& t : clients) t.join();
}

void ControlChannel::ServeClient(int fd) {
    ReadLines(fd, stop_, [&](const std::string& line) { return WriteAll(fd, run_(line) + "\n", stop_); });
    ::close(fd);
}

void ControlChannel::StdinLoop() {
    ReadLines(STDIN_FILENO, stop_, [&](const std::string& line) {
        std::printf("%s\n", run_(line).c_str());
        std::fflush(stdout);
        return true;
    });
}

}  // namespace kalvio::sim
