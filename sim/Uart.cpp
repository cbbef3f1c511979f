#include "Uart.h"

#include <termios.h>

namespace kalvio::sim {

namespace {

constexpr int kBitsPerByte = 10;  // start, eight data bits, stop

// The line level during bit `bit` of the sent stream (idle high after it).
int Level(const std::vector<std::uint8_t>& sent, long long bit) {
    const long long byte = bit / kBitsPerByte;
    if (bit < 0 || byte >= static_cast<long long>(sent.size())) return 1;
    const int k = static_cast<int>(bit % kBitsPerByte);
    if (k == 0) return 0;
    if (k == kBitsPerByte - 1) return 1;
    return (sent[static_cast<std::size_t>(byte)] >> (k - 1)) & 1;
}

}  // namespace

std::vector<std::uint8_t> HeardAt(const std::vector<std::uint8_t>& sent, int sentBaud, int heardBaud) {
    if (sentBaud <= 0 || heardBaud <= 0 || sentBaud == heardBaud) return sent;
    // Time in units of 1 / (sentBaud * heardBaud) s: a sent bit lasts heardBaud units,
    // a heard bit sentBaud units, both whole.
    const long long sentBit = heardBaud;
    const long long heardBit = sentBaud;
    const long long end = static_cast<long long>(sent.size()) * kBitsPerByte;
    const auto levelAt = [&](long long t) { return Level(sent, t / sentBit); };
    std::vector<std::uint8_t> heard;
    long long t = 0;
    for (;;) {
        // The receiver waits for a falling edge; edges lie on sent bit boundaries.
        long long bit = (t + sentBit - 1) / sentBit;
        while (bit < end && !(Level(sent, bit) == 0 && Level(sent, bit - 1) == 1)) ++bit;
        if (bit >= end) break;
        const long long edge = bit * sentBit;
        std::uint8_t value = 0;
        for (int k = 0; k < 8; ++k)
            value = static_cast<std::uint8_t>(value | levelAt(edge + heardBit * (k + 1) + heardBit / 2) << k);
        const long long stop = edge + heardBit * (kBitsPerByte - 1) + heardBit / 2;
        heard.push_back(levelAt(stop) ? value : 0);
        t = stop;
    }
    return heard;
}

int LineSpeed(int masterFd) {
    termios tio{};
    // On Linux the master's terminal settings are those of the slave side.
    if (::tcgetattr(masterFd, &tio) != 0) return 0;
    switch (::cfgetospeed(&tio)) {
        case B1200: return 1200;
        case B2400: return 2400;
        case B4800: return 4800;
        case B9600: return 9600;
        case B19200: return 19200;
        case B38400: return 38400;
        case B57600: return 57600;
        case B115200: return 115200;
        default: return 0;
    }
}

}  // namespace kalvio::sim
