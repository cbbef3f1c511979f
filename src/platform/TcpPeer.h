#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace kalvio::platform {

// Where a TCP client may connect: an IPv4 address in dotted decimal and a port, both in
// host order, and only a loopback address while LoopbackOnly() holds.
struct TcpPeer {
    std::uint32_t address = 0;
    std::uint16_t port = 0;
};

// The peer, or nothing with the reason in `error`.
std::optional<TcpPeer> CheckTcpPeer(const std::string& address, int port, std::string* error);

}  // namespace kalvio::platform
