#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The system's cryptography, for the password records: OpenSSL on Linux, the
// Cryptography API: Next Generation on Windows.
namespace kalvio::platform::crypto {

using Bytes = std::vector<std::uint8_t>;

// PBKDF2 with HMAC-SHA256: `size` bytes from `text` and `salt`; nothing when it failed.
std::optional<Bytes> Pbkdf2Sha256(std::string_view text, const Bytes& salt, int iterations, std::size_t size);
// `size` bytes from the system's random source; nothing when it failed.
std::optional<Bytes> RandomBytes(std::size_t size);
// Compares in a time that does not depend on where the first difference lies.
bool EqualInConstantTime(const Bytes& a, const Bytes& b);

}  // namespace kalvio::platform::crypto
