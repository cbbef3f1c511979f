/*
 * Derives keys, makes random bytes and compares byte strings through OpenSSL; the two functions
 * that produce bytes return nothing when OpenSSL reports failure, so a half-filled buffer is not
 * handed out.
 */
#include "platform/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace kalvio::platform::crypto {

std::optional<Bytes> Pbkdf2Sha256(std::string_view text, const Bytes& salt, int iterations, std::size_t size) {
    Bytes out(size);
    if (PKCS5_PBKDF2_HMAC(text.data(), static_cast<int>(text.size()), salt.data(), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), static_cast<int>(out.size()), out.data()) != 1)
        return std::nullopt;
    return out;
}

std::optional<Bytes> RandomBytes(std::size_t size) {
    Bytes out(size);
    if (RAND_bytes(out.data(), static_cast<int>(out.size())) != 1) return std::nullopt;
    return out;
}

bool EqualInConstantTime(const Bytes& a, const Bytes& b) {
    // CRYPTO_memcmp takes the same time wherever the bytes differ; only unequal lengths return
    // early.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace kalvio::platform::crypto
