#include "platform/LocalTime.h"

namespace kalvio::platform {

LocalTime ToLocalTime(std::time_t moment) {
    LocalTime local;
    if (::localtime_s(&local.fields, &moment) != 0) return local;
    // The CRT's tm has no offset field: the local fields read as UTC differ from the
    // moment by exactly the offset, daylight saving included.
    std::tm asUtc = local.fields;
    local.utcOffsetSeconds = static_cast<long>(::_mkgmtime(&asUtc) - moment);
    return local;
}

}  // namespace kalvio::platform
