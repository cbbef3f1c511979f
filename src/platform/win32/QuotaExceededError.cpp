/*
 * Gives code outside the win32 folder the number ErrnoOf returns for an exceeded quota.
 */
#include "platform/FileErrorText.h"
#include "platform/win32/Errno.h"

namespace kalvio::platform {

int QuotaExceededError() { return win32::kQuotaExceeded; }

}  // namespace kalvio::platform
