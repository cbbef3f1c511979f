#pragma once
#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Faults.h"
#include "Service.h"
#include "Wakeup.h"

namespace kalvio::sim {

// "127.0.0.1:1502", "localhost:1502" or "1502" as a loopback IPv4 address (host order)
// and port; false with `error` set for anything that is not loopback.
bool ParseLoopbackAddress(const std::string& text, std::uint32_t& address, int& port, std::string& error);

// A Modbus TCP server on a loopback address, one thread per connection.
class TcpServer {
public:
    explicit TcpServer(Service& service) : service_(service) {}
    ~TcpServer();
    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;

    bool Start(const std::string& text, std::string& error);
    void Stop();
    int Port() const { return port_; }
    // "127.0.0.1:1502", as bound.
    const std::string& Address() const { return address_; }

    static constexpr int kMaxConnections = 32;

private:
    struct Connection {
        int fd = -1;
        int id = 0;
        std::atomic<bool> done{false};
        std::thread thread;
    };

    void Accept();
    void Serve(Connection& connection);
    // False when the connection must end.
    bool Send(Connection& connection, const Delivery& delivery, bool& held);
    void Reap(bool all);

    Service& service_;
    int listener_ = -1;
    int port_ = -1;
    std::string address_;
    Wakeup stop_;
    std::thread acceptor_;
    std::mutex mutex_;
    std::list<std::unique_ptr<Connection>> connections_;
    int nextId_ = 1;
};

}  // namespace kalvio::sim
