#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "events/Event.h"
#include "model/LiveRecords.h"
#include "model/PollSnapshot.h"

namespace kalvio::events {

// Of a unit's state, what makes events when it changes.
struct UnitCondition {
    bool linkLost = false;
    bool threshold1 = false;
    bool threshold2 = false;
    std::uint16_t stateBits = 0;  // the bits the tool knows, others cleared
    std::string value;            // the concentration as shown
    bool operator==(const UnitCondition&) const = default;
};

// A sensor unit's poll, by the sensor console's state-line rule: a concentration of
// exactly 0 exceeds no threshold.
UnitCondition ConditionOf(const model::PollSnapshot& snapshot);
// An indicator cell's record, by the rule its lamps follow.
UnitCondition ConditionOf(const model::LiveRecord& record);

// Tells the events of each poll from the one before, per unit. A unit seen for the
// first time is compared with the normal state, so what is already wrong when polling
// starts is an event too. While a unit's link is lost its thresholds and bits are not
// compared: they are compared again with what they were when it comes back.
class UnitWatch {
public:
    std::vector<Event> Observe(const std::string& unit, const UnitCondition& now, const std::string& time);
    // The console's own link: lost once per outage, back once when a poll succeeds again.
    std::vector<Event> LinkFailed(const std::string& unit, const std::string& time);
    // Polling started or stopped: what was known is forgotten, so the next start
    // reports again what is wrong then.
    Event Started(const std::string& unit, const std::string& time);
    Event Stopped(const std::string& unit, const std::string& time);

private:
    std::map<std::string, UnitCondition> last_;
};

}  // namespace kalvio::events
