#pragma once

namespace kalvio::platform {

// Hands the memory the process has freed back to the system, where its allocator
// keeps it for reuse otherwise: after a window that held a large read has closed.
void ReturnFreedMemory();

}  // namespace kalvio::platform
