/*
 * Splits a moment into local calendar fields plus the offset in seconds east of UTC.
 */
#include "platform/LocalTime.h"

namespace kalvio::platform {

LocalTime ToLocalTime(std::time_t moment) {
    LocalTime local;
    ::localtime_r(&moment, &local.fields);
    local.utcOffsetSeconds = local.fields.tm_gmtoff;
    return local;
}

}  // namespace kalvio::platform
