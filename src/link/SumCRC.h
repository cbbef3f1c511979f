#pragma once
#include <cstddef>
#include <cstdint>

namespace kalvio::link {

// CRC-16/MODBUS over a frame, table driven. The tables belong to the caller.
class CSumCRC {
public:
    virtual ~CSumCRC() = default;

    static std::uint16_t Reflect(std::uint16_t value, int bits);
    static void BuildTable(std::uint16_t table[256]);
    static void SplitTable(const std::uint16_t table[256], std::uint8_t high[256], std::uint8_t low[256]);
    // Upper byte of the result is the CRC byte sent first, lower byte the one sent second.
    static std::uint16_t Compute(const std::uint8_t* frame, std::uint8_t length, const std::uint8_t high[256],
                                 const std::uint8_t low[256]);
    // Adds 2 to `length`, stores it in the frame's length byte and places the CRC bytes.
    static std::uint8_t* Append(std::uint8_t* frame, std::uint8_t length, std::uint16_t crc);

    // The CRC of `length` bytes, also of a frame longer than the length byte can
    // describe (a reply to a read of 126 or 127 registers).
    static std::uint16_t Of(const std::uint8_t* frame, std::size_t length);
};

}  // namespace kalvio::link
