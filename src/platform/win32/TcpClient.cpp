/*
 * Carries one IPv4 TCP connection over Winsock, with select bounding the waits for connecting and
 * receiving. StartSockets has to succeed first, then come Create, Connect and the transfers. The
 * socket travels between these calls in handle_, which Close sets back to kNoHandle.
 */
#include "platform/TcpClient.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <climits>

#include "platform/TcpPeer.h"
#include "platform/win32/Wide.h"

namespace kalvio::platform {
namespace {

SOCKET SocketOf(std::intptr_t handle) { return static_cast<SOCKET>(handle); }

// A timeout of 1500 ms becomes 1 s and 500000 µs; a negative one becomes zero, which makes select
// poll and return at once.
timeval TimevalOf(std::chrono::milliseconds timeout) {
    const long long ms = timeout.count() > 0 ? timeout.count() : 0;
    return {static_cast<long>(ms / 1000), static_cast<long>(ms % 1000 * 1000)};
}

// 1 ready, 0 timed out, -1 failed. A failed connect shows in the error set.
int WaitFor(SOCKET socket, bool forWrite, std::chrono::milliseconds timeout) {
    fd_set ready;
    fd_set failed;
    FD_ZERO(&ready);
    FD_ZERO(&failed);
    FD_SET(socket, &ready);
    FD_SET(socket, &failed);
    timeval bound = TimevalOf(timeout);
    // Winsock ignores the first argument. A refused connect is reported in the failed set, so
    // without that set it would look like a time-out.
    const int n = ::select(0, forWrite ? nullptr : &ready, forWrite ? &ready : nullptr, &failed, &bound);
    if (n == SOCKET_ERROR) return -1;
    if (n == 0) return 0;
    return FD_ISSET(socket, &ready) ? 1 : -1;
}

bool SetNonBlocking(SOCKET socket, bool on) {
    u_long mode = on ? 1 : 0;
    return ::ioctlsocket(socket, FIONBIO, &mode) == 0;
}

}  // namespace

// Winsock must be started before the first socket; a send to a closed peer already
// fails without a signal here.
bool StartSockets() {
    WSADATA data{};
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

TcpClient::~TcpClient() { Close(); }

bool TcpClient::Create() {
    // A socket already held is kept, so a repeated call does not leak it.
    if (handle_ != kNoHandle) return true;
    const SOCKET socket = ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (socket == INVALID_SOCKET) return false;
    handle_ = static_cast<std::intptr_t>(socket);
    return true;
}

// On failure the reason goes to `error` when the caller gave one; CheckTcpPeer fills it itself for
// a bad address or port. The socket stays in handle_ until Close.
bool TcpClient::Connect(const std::string& address, int port, std::chrono::milliseconds timeout, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (handle_ == kNoHandle) return fail("no socket");
    const auto checked = CheckTcpPeer(address, port, error);
    if (!checked) return false;
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(checked->port);
    peer.sin_addr.s_addr = htonl(checked->address);
    const SOCKET socket = SocketOf(handle_);
    // Non-blocking, so connect returns at once with WSAEWOULDBLOCK and `timeout` bounds the wait,
    // not the system's own limit.
    SetNonBlocking(socket, true);
    if (::connect(socket, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) {
        const int failure = ::WSAGetLastError();
        if (failure != WSAEWOULDBLOCK) return fail(win32::ErrorText(static_cast<unsigned long>(failure)));
        const int ready = WaitFor(socket, true, timeout);
        if (ready == 0) return fail("connection timed out");
        if (ready < 0) {
            // The result of a connect that failed in the background is kept in SO_ERROR, not in
            // WSAGetLastError.
            int soError = 0;
            int length = sizeof soError;
            ::getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&soError), &length);
            return fail(win32::ErrorText(static_cast<unsigned long>(soError != 0 ? soError : WSAECONNREFUSED)));
        }
    }
    SetNonBlocking(socket, false);
    // Small writes go out at once, not held back to be joined with later ones.
    BOOL one = TRUE;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
    return true;
}

// Returns the bytes taken, which can be fewer than `size`: send counts in int, so a larger block
// is cut to INT_MAX.
long TcpClient::Send(const std::uint8_t* data, std::size_t size) {
    if (handle_ == kNoHandle) return -1;
    const int n = ::send(SocketOf(handle_), reinterpret_cast<const char*>(data),
                         static_cast<int>(size > INT_MAX ? INT_MAX : size), 0);
    return n == SOCKET_ERROR ? -1 : n;
}

// A time-out and a failure both give -1; 0 means that the peer has closed its side.
long TcpClient::Receive(std::uint8_t* buffer, std::size_t capacity, std::chrono::milliseconds timeout) {
    if (handle_ == kNoHandle) return -1;
    const SOCKET socket = SocketOf(handle_);
    if (WaitFor(socket, false, timeout) != 1) return -1;
    const int n =
        ::recv(socket, reinterpret_cast<char*>(buffer), static_cast<int>(capacity > INT_MAX ? INT_MAX : capacity), 0);
    return n == SOCKET_ERROR ? -1 : n;
}

long TcpClient::DiscardWaiting() {
    long dropped = 0;
    char sink[512];
    while (handle_ != kNoHandle && WaitFor(SocketOf(handle_), false, std::chrono::milliseconds(0)) == 1) {
        const int n = ::recv(SocketOf(handle_), sink, sizeof sink, 0);
        // A closed connection stays readable with 0 bytes, so without this the loop would never
        // end.
        if (n <= 0) break;
        dropped += n;
    }
    return dropped;
}

bool TcpClient::Close() {
    if (handle_ == kNoHandle) return false;
    const SOCKET socket = SocketOf(handle_);
    // Cleared before closing, so a second Close cannot hit a socket that has since been given the
    // same number.
    handle_ = kNoHandle;
    return ::closesocket(socket) == 0;
}

}  // namespace kalvio::platform
