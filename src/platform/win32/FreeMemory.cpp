#include "platform/FreeMemory.h"

#include <windows.h>

namespace kalvio::platform {

// The process heap decommits freed ranges itself; compacting joins what is left.
void ReturnFreedMemory() { HeapCompact(GetProcessHeap(), 0); }

}  // namespace kalvio::platform
