#pragma once
#include <cstdint>
#include <vector>

// What a serial line does to bytes between two UARTs set to different speeds.
namespace kalvio::sim {

// The bytes a UART set to `heardBaud` receives when `sent` goes out back to back at
// `sentBaud` (8 data bits, no parity, one stop bit). The same speed hears the bytes as
// they were; another speed samples the wrong bits, as a real receiver does: a byte
// whose stop bit reads low arrives as 0, as the Linux driver hands a framing error on.
std::vector<std::uint8_t> HeardAt(const std::vector<std::uint8_t>& sent, int sentBaud, int heardBaud);

// The speed the slave side of a pseudo-terminal is set to, read through its master;
// 0 when it cannot be told.
int LineSpeed(int masterFd);

}  // namespace kalvio::sim
