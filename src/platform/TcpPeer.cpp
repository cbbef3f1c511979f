/*
 * Turns a dotted-decimal address and a port into a TcpPeer, or gives the reason for refusing them.
 * The text is parsed first and the loopback rule comes last, applied to the parsed number rather
 * than to the text.
 */
#include "platform/TcpPeer.h"

#include <cstdlib>
#include <cstring>

#include "platform/TcpClient.h"

namespace kalvio::platform {

namespace {

// Four decimal parts of 0..255, no sign, no leading zero, nothing else.
std::optional<std::uint32_t> ParseDottedDecimal(const std::string& text) {
    std::uint32_t address = 0;
    std::size_t at = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0 && (at >= text.size() || text[at++] != '.')) return std::nullopt;
        const std::size_t start = at;
        unsigned value = 0;
        // At most three digits are taken, so value stays below 1000; a fourth digit then stands
        // where a dot or the end is due and fails.
        while (at < text.size() && at - start < 3 && text[at] >= '0' && text[at] <= '9')
            value = value * 10 + static_cast<unsigned>(text[at++] - '0');
        const std::size_t digits = at - start;
        if (digits == 0 || value > 255 || (digits > 1 && text[start] == '0')) return std::nullopt;
        address = address << 8 | value;
    }
    if (at != text.size()) return std::nullopt;
    return address;
}

}  // namespace

bool LoopbackOnly() {
    const char* value = std::getenv("KALVIO_LOOPBACK_ONLY");
    // Unset, empty and "0" mean no; anything else, even "false", means yes.
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

std::optional<TcpPeer> CheckTcpPeer(const std::string& address, int port, std::string* error) {
    const auto parsed = ParseDottedDecimal(address);
    if (!parsed || port < 0 || port > 65535) {
        if (error) *error = "not an IPv4 address: " + address;
        return std::nullopt;
    }
    if (LoopbackOnly() && (*parsed >> 24) != 127) {
        if (error) *error = "refused under test: " + address + " is not a loopback address";
        return std::nullopt;
    }
    return TcpPeer{*parsed, static_cast<std::uint16_t>(port)};
}

}  // namespace kalvio::platform
