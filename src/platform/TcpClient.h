#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kalvio::platform {

// True while the process runs under test: then only loopback peers may be reached.
bool LoopbackOnly();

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
    bool IsOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace kalvio::platform
