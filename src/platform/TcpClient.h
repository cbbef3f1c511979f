#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kalvio::platform {

// True while the process runs under test: then only loopback peers may be reached.
bool LoopbackOnly();

// Readies the process for sockets, once at start-up: a peer that drops a connection
// gives a failed write rather than ending the program, and on Windows the socket
// library is started. False when that failed.
bool StartSockets();

// A blocking IPv4 TCP client whose every wait is bounded.
class TcpClient {
public:
    TcpClient() = default;
    ~TcpClient();
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    // Creates the socket; a socket whose connect later fails is kept until Close.
    bool Create();
    // Connects to dotted-decimal `address`; false when it is malformed, refused,
    // unreachable within `timeout`, or not loopback while LoopbackOnly() holds.
    bool Connect(const std::string& address, int port, std::chrono::milliseconds timeout, std::string* error = nullptr);
    // One send call; returns the bytes sent or -1.
    long Send(const std::uint8_t* data, std::size_t size);
    // Waits up to `timeout` for data, then one receive; returns the count, 0 when the
    // peer closed, -1 on error or time-out.
    long Receive(std::uint8_t* buffer, std::size_t capacity, std::chrono::milliseconds timeout);
    // Reads and drops whatever has arrived, without waiting; returns the bytes dropped.
    long DiscardWaiting();
    bool Close();
    bool IsOpen() const { return handle_ != kNoHandle; }

private:
    // A descriptor, or a Windows handle or socket; kNoHandle when closed.
    static constexpr std::intptr_t kNoHandle = -1;
    std::intptr_t handle_ = kNoHandle;
};

}  // namespace kalvio::platform
