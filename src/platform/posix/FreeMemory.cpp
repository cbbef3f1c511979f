#include "platform/FreeMemory.h"

#include <malloc.h>

namespace kalvio::platform {

// glibc keeps freed blocks in its arenas (one per thread that allocated) and trims
// them only at their tops.
void ReturnFreedMemory() { malloc_trim(0); }

}  // namespace kalvio::platform
