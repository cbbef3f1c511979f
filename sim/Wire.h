#pragma once
#include <cstddef>
#include <cstdint>

// Modbus on the wire as the simulator writes it, on its own: big-endian words and
// the CRC-16 that closes an RTU frame.
namespace kalvio::sim {

void PutWord(std::uint8_t* at, std::uint16_t value);
std::uint16_t GetWord(const std::uint8_t* at);

// CRC-16/MODBUS of `length` bytes; its low byte goes on the wire first.
std::uint16_t Crc16(const std::uint8_t* bytes, std::size_t length);
// Writes the CRC of the `length` bytes before it at `bytes + length`.
void PutCrc(std::uint8_t* bytes, std::size_t length);

}  // namespace kalvio::sim
