/*
 * Stores and reads words byte by byte, so the host's byte order does not matter, and computes the
 * checksum that PutCrc appends in the opposite order to PutWord.
 */
#include "Wire.h"

namespace kalvio::sim {

void PutWord(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value >> 8);
    at[1] = static_cast<std::uint8_t>(value & 0xFF);
}

std::uint16_t GetWord(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] << 8 | at[1]); }

// Works bit by bit, lowest bit first, hence the mirrored polynomial 0xA001. No bytes at all give
// 0xFFFF.
std::uint16_t Crc16(const std::uint8_t* bytes, std::size_t length) {
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    }
    return crc;
}

// The buffer needs room for length + 2 bytes.
void PutCrc(std::uint8_t* bytes, std::size_t length) {
    const std::uint16_t crc = Crc16(bytes, length);
    bytes[length] = static_cast<std::uint8_t>(crc & 0xFF);
    bytes[length + 1] = static_cast<std::uint8_t>(crc >> 8);
}

}  // namespace kalvio::sim
