/*
 * A TCP client for IPv4 whose waits for connecting and receiving are bounded by poll. Create has
 * to come before Connect, which makes the socket non-blocking while the connection is set up and
 * restores the old flags on success. The methods share one descriptor, and a negative value means
 * there is none.
 */
#include "platform/TcpClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/TcpPeer.h"

namespace kalvio::platform {
namespace {

int PollOne(int fd, short events, std::chrono::milliseconds timeout) {
    pollfd pfd{fd, events, 0};
    for (;;) {
        int n = ::poll(&pfd, 1, static_cast<int>(timeout.count()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n;
        // A hangup or error counts as ready too, so that the caller's next socket call finds out
        // what happened.
        return (pfd.revents & (events | POLLHUP | POLLERR)) ? 1 : -1;
    }
}

}  // namespace

bool StartSockets() { return std::signal(SIGPIPE, SIG_IGN) != SIG_ERR; }

TcpClient::~TcpClient() { Close(); }

bool TcpClient::Create() {
    if (handle_ >= 0) return true;
    handle_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    return handle_ >= 0;
}

bool TcpClient::Connect(const std::string& address, int port, std::chrono::milliseconds timeout, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (handle_ < 0) return fail("no socket");
    const auto checked = CheckTcpPeer(address, port, error);
    if (!checked) return false;
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(checked->port);
    peer.sin_addr.s_addr = htonl(checked->address);
    int flags = ::fcntl(handle_, F_GETFL);
    ::fcntl(handle_, F_SETFL, flags | O_NONBLOCK);
    int rc = ::connect(handle_, reinterpret_cast<sockaddr*>(&peer), sizeof peer);
    if (rc != 0 && errno != EINPROGRESS) return fail(std::strerror(errno));
    if (rc != 0) {
        if (PollOne(handle_, POLLOUT, timeout) != 1) return fail("connection timed out");
        // Being writable only says that the attempt has ended; SO_ERROR says whether it succeeded.
        int soError = 0;
        socklen_t len = sizeof soError;
        ::getsockopt(handle_, SOL_SOCKET, SO_ERROR, &soError, &len);
        if (soError != 0) return fail(std::strerror(soError));
    }
    ::fcntl(handle_, F_SETFL, flags);
    // Small sends go out at once and do not wait for earlier data to be acknowledged.
    int one = 1;
    ::setsockopt(handle_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return true;
}

long TcpClient::Send(const std::uint8_t* data, std::size_t size) {
    if (handle_ < 0) return -1;
    ssize_t n = ::send(handle_, data, size, MSG_NOSIGNAL);
    return n < 0 ? -1 : static_cast<long>(n);
}

long TcpClient::Receive(std::uint8_t* buffer, std::size_t capacity, std::chrono::milliseconds timeout) {
    if (handle_ < 0) return -1;
    if (PollOne(handle_, POLLIN, timeout) != 1) return -1;
    for (;;) {
        ssize_t n = ::recv(handle_, buffer, capacity, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        // 0 means the peer has closed its side, while a time-out gives -1 just as an error does.
        return n < 0 ? -1 : static_cast<long>(n);
    }
}

// Reads until nothing is waiting, without blocking: 1300 waiting bytes go as 512, 512 and 276, and
// the next call ends the loop.
long TcpClient::DiscardWaiting() {
    long dropped = 0;
    std::uint8_t sink[512];
    while (handle_ >= 0) {
        const ssize_t n = ::recv(handle_, sink, sizeof sink, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        dropped += n;
    }
    return dropped;
}

bool TcpClient::Close() {
    if (handle_ < 0) return false;
    int fd = handle_;
    // Cleared before closing, so a second Close cannot hit a descriptor number that has since been
    // reused.
    handle_ = -1;
    return ::close(fd) == 0;
}

}  // namespace kalvio::platform
