/*
 * Turns successive polls of a unit into events by comparing each one with the condition remembered
 * for that unit. The ConditionOf overloads reduce a poll or a live record to the compared fields
 * and the value text; Observe reports the differences and stores the new condition. LinkFailed
 * goes through Observe too, so a failed poll and a record marked link-lost give the same kind of
 * events.
 */
#include "events/UnitWatch.h"

#include "model/ConcentrationText.h"
#include "model/Decode.h"

namespace kalvio::events {

namespace {

// Were the count 3, 1u << 3 would be 8 and the mask 7, which is bits 0 to 2.
constexpr std::uint16_t kKnownBits = (1u << model::sensor::kStateBitCount) - 1;

}  // namespace

UnitCondition ConditionOf(const model::PollSnapshot& snapshot) {
    const float c = snapshot.concentration;
    UnitCondition condition;
    condition.threshold1 = c != 0.0f && model::ThresholdExceeded(c, snapshot.threshold1);
    condition.threshold2 = c != 0.0f && model::ThresholdExceeded(c, snapshot.threshold2);
    condition.stateBits = snapshot.stateWord & kKnownBits;
    condition.value = model::ConcentrationText(c);
    return condition;
}

UnitCondition ConditionOf(const model::LiveRecord& record) {
    const model::StateRecord state = model::MakeStateRecord(record);
    UnitCondition condition;
    condition.linkLost = state.linkLost != 0;
    condition.threshold1 = state.threshold1Exceeded != 0;
    condition.threshold2 = state.threshold2Exceeded != 0;
    condition.stateBits = static_cast<std::uint16_t>(state.stateWord) & kKnownBits;
    condition.value = model::RecordConcentrationText(record.concentration);
    return condition;
}

std::vector<Event> UnitWatch::Observe(const std::string& unit, const UnitCondition& now, const std::string& time) {
    // A unit not seen before gets a default condition here. The reference lets the assignments
    // below update the map in place.
    UnitCondition& last = last_[unit];
    std::vector<Event> events;
    const auto add = [&](EventKind kind, int bit = 0) { events.push_back({time, unit, kind, bit, now.value}); };
    if (now.linkLost) {
        if (!last.linkLost) add(EventKind::LinkLost);
        // Only the link flag changes, so a threshold exceeded both before and after the outage
        // gives LinkBack alone.
        last.linkLost = true;
        return events;
    }
    if (last.linkLost) add(EventKind::LinkBack);
    // In the order the concentration passes the thresholds: down through 2 then 1, up
    // through 1 then 2.
    if (last.threshold2 && !now.threshold2) add(EventKind::Threshold2Cleared);
    if (last.threshold1 && !now.threshold1) add(EventKind::Threshold1Cleared);
    if (!last.threshold1 && now.threshold1) add(EventKind::Threshold1Exceeded);
    if (!last.threshold2 && now.threshold2) add(EventKind::Threshold2Exceeded);
    for (int bit = 0; bit < model::sensor::kStateBitCount; ++bit) {
        const bool was = (last.stateBits >> bit & 1u) != 0;
        const bool is = (now.stateBits >> bit & 1u) != 0;
        if (was != is) add(is ? EventKind::StateBitSet : EventKind::StateBitCleared, bit);
    }
    // Also clears the remembered linkLost, since a lost link has returned above.
    last = now;
    return events;
}

std::vector<Event> UnitWatch::LinkFailed(const std::string& unit, const std::string& time) {
    // A copy: set in the map itself, the flag would make Observe take the first failure for a
    // repeated one.
    UnitCondition lost = last_[unit];
    lost.linkLost = true;
    lost.value.clear();
    return Observe(unit, lost, time);
}

Event UnitWatch::Started(const std::string& unit, const std::string& time) {
    last_.clear();
    return {time, unit, EventKind::PollingStarted, 0, {}};
}

Event UnitWatch::Stopped(const std::string& unit, const std::string& time) {
    last_.clear();
    return {time, unit, EventKind::PollingStopped, 0, {}};
}

}  // namespace kalvio::events
