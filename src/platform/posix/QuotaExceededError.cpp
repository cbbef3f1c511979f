/*
 * Gives the POSIX error number for an exceeded disk quota.
 */
#include <cerrno>

#include "platform/FileErrorText.h"

namespace kalvio::platform {

int QuotaExceededError() { return EDQUOT; }

}  // namespace kalvio::platform
