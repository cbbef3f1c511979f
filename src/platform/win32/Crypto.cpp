/*
 * Derives keys, draws random bytes and compares byte strings, the first two through the Windows
 * CNG library. Those two return no value when a system call fails, so a caller never receives a
 * buffer that was not filled.
 */
#include "platform/Crypto.h"

#include <windows.h>
// windows.h first: bcrypt.h uses its types.
#include <bcrypt.h>

namespace kalvio::platform::crypto {

std::optional<Bytes> Pbkdf2Sha256(std::string_view text, const Bytes& salt, int iterations, std::size_t size) {
    // PBKDF2 works on a keyed hash, hence the HMAC flag on the SHA-256 provider.
    BCRYPT_ALG_HANDLE hmac = nullptr;
    if (!BCRYPT_SUCCESS(
            ::BCryptOpenAlgorithmProvider(&hmac, BCRYPT_SHA256_ALGORITHM, nullptr, BCRYPT_ALG_HANDLE_HMAC_FLAG)))
        return std::nullopt;
    Bytes out(size);
    const NTSTATUS derived = ::BCryptDeriveKeyPBKDF2(
        hmac, reinterpret_cast<PUCHAR>(const_cast<char*>(text.data())), static_cast<ULONG>(text.size()),
        const_cast<PUCHAR>(salt.data()), static_cast<ULONG>(salt.size()), static_cast<ULONGLONG>(iterations),
        out.data(), static_cast<ULONG>(out.size()), 0);
    ::BCryptCloseAlgorithmProvider(hmac, 0);
    // Checked only after the provider is closed, so a failed derivation releases it too.
    if (!BCRYPT_SUCCESS(derived)) return std::nullopt;
    return out;
}

std::optional<Bytes> RandomBytes(std::size_t size) {
    Bytes out(size);
    if (!BCRYPT_SUCCESS(
            ::BCryptGenRandom(nullptr, out.data(), static_cast<ULONG>(out.size()), BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        return std::nullopt;
    return out;
}

// Only a length mismatch returns early. Otherwise every byte is read, so the time taken does not
// tell where the first difference lies.
bool EqualInConstantTime(const Bytes& a, const Bytes& b) {
    if (a.size() != b.size()) return false;
    volatile std::uint8_t difference = 0;
    // Differences accumulate: 0x41 against 0x43 gives 2, and later equal bytes cannot clear it.
    for (std::size_t i = 0; i < a.size(); ++i) difference = difference | (a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace kalvio::platform::crypto
