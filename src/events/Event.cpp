/*
 * Tells alarms from other kinds: trouble beginning counts, its clearing and polling changes do
 * not.
 */
#include "events/Event.h"

namespace kalvio::events {

bool IsAlarm(EventKind kind) {
    return kind == EventKind::LinkLost || kind == EventKind::Threshold1Exceeded ||
           kind == EventKind::Threshold2Exceeded || kind == EventKind::StateBitSet;
}

}  // namespace kalvio::events
