#pragma once

// Win32 error codes as the errno values the rest of the tool reads, so a failure means
// the same on both systems.
namespace kalvio::platform::win32 {

// The C runtime names no disk quota; a value of our own beyond its range.
inline constexpr int kQuotaExceeded = 1000;

int ErrnoOf(unsigned long win32Error);

}  // namespace kalvio::platform::win32
