/*
 * Serves Modbus TCP on a loopback address with one accepting thread and one thread per connection.
 * A connection's thread gathers bytes into frames, passes each to the Service and sends what the
 * returned Delivery asks for. The threads also poll stop_, which is how Stop wakes them. A
 * finished thread only marks its Connection done; Reap, called by the acceptor and by Stop, joins
 * it, closes the socket and erases the record.
 */
#include "TcpServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "TcpFraming.h"
#include "Words.h"

namespace kalvio::sim {

bool ParseLoopbackAddress(const std::string& text, std::uint32_t& address, int& port, std::string& error) {
    std::string host = "127.0.0.1";
    std::string portText = text;
    if (const auto colon = text.rfind(':'); colon != std::string::npos) {
        host = text.substr(0, colon);
        portText = text.substr(colon + 1);
    }
    if (host == "localhost") host = "127.0.0.1";
    long p = -1;
    if (!ParseInt(portText, p) || p < 0 || p > 65535) {
        error = "not a port: " + portText;
        return false;
    }
    in_addr parsed{};
    if (::inet_pton(AF_INET, host.c_str(), &parsed) != 1) {
        error = "not an IPv4 address: " + host;
        return false;
    }
    const std::uint32_t a = ntohl(parsed.s_addr);
    // The simulator must never be reachable from outside this machine.
    if ((a >> 24) != 127) {
        error = host + " is not a loopback address; the simulator serves 127.0.0.0/8 only";
        return false;
    }
    address = a;
    port = static_cast<int>(p);
    return true;
}

TcpServer::~TcpServer() { Stop(); }

bool TcpServer::Start(const std::string& text, std::string& error) {
    std::uint32_t address = 0;
    int port = 0;
    if (!ParseLoopbackAddress(text, address, port, error)) return false;
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // SO_REUSEADDR lets a restarted simulator bind a port whose old connections are still in
    // TIME_WAIT.
    const int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<std::uint16_t>(port));
    sa.sin_addr.s_addr = htonl(address);
    socklen_t length = sizeof sa;
    // getsockname overwrites sa with what was really bound, which is how port 0 turns into the
    // port the system picked.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
        ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&sa), &length) != 0) {
        // Read before Stop, whose close could change errno.
        error = text + ": " + std::strerror(errno);
        Stop();
        return false;
    }
    port_ = ntohs(sa.sin_port);
    char host[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &sa.sin_addr, host, sizeof host);
    address_ = std::string(host) + ":" + std::to_string(port_);
    acceptor_ = std::thread([this] { Accept(); });
    return true;
}

// The order matters: the acceptor is joined before its listener is closed and before the last
// Reap, so no connection can be added behind it. A second call finds nothing left to join or
// close.
void TcpServer::Stop() {
    stop_.Signal();
    if (acceptor_.joinable()) acceptor_.join();
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
    Reap(true);
}

void TcpServer::Reap(bool all) {
    // Held while joining, so a connection's thread must never lock mutex_ or the two would wait
    // for each other.
    std::lock_guard lock(mutex_);
    for (auto it = connections_.begin(); it != connections_.end();) {
        Connection& c = **it;
        if (!all && !c.done) {
            ++it;
            continue;
        }
        // Wakes a thread blocked on the socket, which the join below would otherwise wait for.
        if (!c.done) ::shutdown(c.fd, SHUT_RDWR);
        // The join comes before the close, so the descriptor number cannot be reused while the
        // thread still works with it.
        if (c.thread.joinable()) c.thread.join();
        ::close(c.fd);
        it = connections_.erase(it);
    }
}

void TcpServer::Accept() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {stop_.Fd(), POLLIN, 0}};
        // After EINTR both revents are still 0 from the initialiser, so the loop simply polls
        // again.
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // Frees the slots of finished connections before they are counted. It must come before the
        // lock, as Reap locks mutex_ itself.
        Reap(false);
        std::lock_guard lock(mutex_);
        if (static_cast<int>(connections_.size()) >= kMaxConnections) {
            service_.Log().Note("tcp", "too many connections, one refused");
            ::close(fd);
            continue;
        }
        // Without TCP_NODELAY the system could hold back small writes and blur the gaps that Send
        // puts between pieces.
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        auto c = std::make_unique<Connection>();
        c->fd = fd;
        c->id = nextId_++;
        // The reference outlives the move into connections_, since only the unique_ptr moves and
        // the Connection stays in place.
        Connection& ref = *c;
        connections_.push_back(std::move(c));
        ref.thread = std::thread([this, &ref] { Serve(ref); });
    }
}

void TcpServer::Serve(Connection& c) {
    const std::string channel = "tcp#" + std::to_string(c.id);
    service_.Log().Note(channel, "connected");
    std::vector<std::uint8_t> pending;
    bool held = false;
    bool open = true;
    while (open) {
        pollfd fds[2] = {{c.fd, POLLIN, 0}, {stop_.Fd(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) break;
        if (fds[1].revents) break;
        std::uint8_t buffer[1024];
        const ssize_t got = ::recv(c.fd, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) continue;
        // An orderly close (0) and a socket error (below 0) end the connection alike.
        if (got <= 0) {
            service_.Log().Note(channel, "closed by the client");
            break;
        }
        // Reading on is what lets a held connection notice that the client has closed.
        if (held) continue;  // held open: everything is read, nothing answered
        pending.insert(pending.end(), buffer, buffer + got);
        // One read may bring several requests or part of one. With 12-byte requests, 30 bytes give
        // two frames, and 6 bytes wait in pending for the next read.
        while (open) {
            const TcpFrameSize size = TcpRequestSize(pending.data(), pending.size());
            if (size.kind == TcpFrameSize::NeedMore) break;
            if (size.kind == TcpFrameSize::Broken) {
                service_.Log().Add(channel, Direction::Received, pending, "no valid header, connection closed");
                open = false;
                break;
            }
            std::vector<std::uint8_t> frame(pending.begin(),
                                            pending.begin() + static_cast<std::ptrdiff_t>(size.length));
            pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(size.length));
            open = Send(c, service_.ServeTcp(frame, channel), held);
            // Requests already waiting in pending stay unanswered too.
            if (held) break;
        }
    }
    ::shutdown(c.fd, SHUT_RDWR);
    // Must be the last use of c, as Reap may erase it from here on. The shutdown has already told
    // the client; the descriptor itself stays open until Reap runs.
    c.done = true;
}

bool TcpServer::Send(Connection& c, const Delivery& d, bool& held) {
    const std::string channel = "tcp#" + std::to_string(c.id);
    // A drop outranks a hold, and both outrank an answer.
    if (d.drop) {
        service_.Log().Note(channel, "connection dropped");
        return false;
    }
    if (d.hold) {
        service_.Log().Note(channel, "connection held without answers");
        held = true;
        return true;
    }
    if (!d.answer) return true;
    if (d.delayMs > 0 && !stop_.SleepFor(std::chrono::milliseconds(d.delayMs))) return false;
    // The gap falls between pieces only: with a delay of 200 ms, a gap of 50 and three pieces,
    // they leave at about 200, 250 and 300 ms.
    for (std::size_t i = 0; i < d.pieces.size(); ++i) {
        if (i > 0 && !stop_.SleepFor(std::chrono::milliseconds(d.gapMs))) return false;
        service_.Log().Add(channel, Direction::Sent, d.pieces[i]);
        const auto& piece = d.pieces[i];
        for (std::size_t at = 0; at < piece.size();) {
            // send may take only part of a piece, so `at` tracks what has gone. MSG_NOSIGNAL turns
            // a client that has left into an error return instead of a SIGPIPE that would end the
            // process.
            const ssize_t n = ::send(c.fd, piece.data() + at, piece.size() - at, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            at += static_cast<std::size_t>(n);
        }
    }
    return true;
}

}  // namespace kalvio::sim
