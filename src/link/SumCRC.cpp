/*
 * Computes the frame checksum a byte at a time from a 256-entry table split into high and low
 * halves. BuildTable must run before SplitTable, whose halves feed Compute; Of does both once and
 * keeps the result. Append then writes a computed value behind the frame.
 */
#include "link/SumCRC.h"

#include "link/Frame.h"

namespace kalvio::link {

std::uint16_t CSumCRC::Reflect(std::uint16_t value, int bits) {
    std::uint16_t out = 0;
    for (int i = 0; i < bits; ++i) {
        if (value & (1u << i)) out |= static_cast<std::uint16_t>(1u << (bits - 1 - i));
    }
    return out;
}

void CSumCRC::BuildTable(std::uint16_t table[256]) {
    // Reversed, 0x8005 becomes 0xA001, the form needed because the register shifts right.
    const std::uint16_t poly = Reflect(0x8005, 16);
    for (int i = 0; i < 256; ++i) {
        std::uint16_t r = Reflect(static_cast<std::uint16_t>(i), 8);
        for (int bit = 0; bit < 8; ++bit) r = (r & 1) ? static_cast<std::uint16_t>((r >> 1) ^ poly) : (r >> 1);
        // The index is reflected just as the starting value was, so each entry is the remainder of
        // its own index: table[1] is 0xC0C1.
        table[Reflect(static_cast<std::uint16_t>(i), 8)] = r;
    }
}

void CSumCRC::SplitTable(const std::uint16_t table[256], std::uint8_t high[256], std::uint8_t low[256]) {
    for (int i = 0; i < 256; ++i) {
        high[i] = static_cast<std::uint8_t>(table[i] >> 8);
        low[i] = static_cast<std::uint8_t>(table[i] & 0xFF);
    }
}

namespace {

std::uint16_t Run(const std::uint8_t* frame, std::size_t length, const std::uint8_t high[256],
                  const std::uint8_t low[256]) {
    std::uint8_t first = 0xFF;
    std::uint8_t second = 0xFF;
    for (std::size_t i = 0; i < length; ++i) {
        // `first` is the register's low byte and `second` its high byte, both starting at 0xFF.
        // For the single byte 0xFE the index is 0x01, so first = 0xFF ^ 0xC1 = 0x3E and second =
        // 0xC0, giving 0x3EC0. An empty frame gives 0xFFFF.
        std::uint8_t idx = first ^ frame[i];
        first = second ^ low[idx];
        second = high[idx];
    }
    return static_cast<std::uint16_t>(first << 8 | second);
}

}  // namespace

std::uint16_t CSumCRC::Compute(const std::uint8_t* frame, std::uint8_t length, const std::uint8_t high[256],
                               const std::uint8_t low[256]) {
    return Run(frame, length, high, low);
}

std::uint8_t* CSumCRC::Append(std::uint8_t* frame, std::uint8_t length, std::uint16_t crc) {
    // `length` may be at most 253, since the sum must fit one byte. With 6, the CRC lands at
    // offsets 6 and 7 and 8 is stored; the buffer must reach kFrameLengthByte.
    const std::uint8_t newLength = static_cast<std::uint8_t>(length + 2);
    frame[kFrameLengthByte] = newLength;
    frame[newLength - 2] = static_cast<std::uint8_t>(crc >> 8);
    frame[newLength - 1] = static_cast<std::uint8_t>(crc & 0xFF);
    return frame;
}

namespace {

// Built once and shared: every CRC comes out as with tables built per frame, at a
// fraction of the cost.
struct Tables {
    std::uint8_t high[256];
    std::uint8_t low[256];
    Tables() {
        std::uint16_t table[256];
        CSumCRC::BuildTable(table);
        CSumCRC::SplitTable(table, high, low);
    }
};

}  // namespace

std::uint16_t CSumCRC::Of(const std::uint8_t* frame, std::size_t length) {
    // Built on the first call; C++ makes that initialization safe between threads.
    static const Tables tables;
    return Run(frame, length, tables.high, tables.low);
}

}  // namespace kalvio::link
