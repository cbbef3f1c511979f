/*
 * Feeds made-up polls and link failures to a watcher and checks the events that come back. A
 * snapshot or live record is first reduced to a condition, and the watcher compares it with what
 * it last held for that unit, so the outcome depends on the order of the calls. The table cases
 * replay whole sequences on a fresh watcher; the single tests cover indicator records, separate
 * units, and a stop followed by a new start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/UnitWatch.h"

namespace kalvio::events {
namespace {

constexpr const char* kUnit = "адрес 5";

// A sensor unit's poll with thresholds 10 and 20.
model::PollSnapshot Poll(float concentration, std::uint16_t stateWord = 0) {
    // The thresholds are fixed, so a case varies just the concentration and the state word.
    model::PollSnapshot s;
    s.threshold1 = 10;
    s.threshold2 = 20;
    s.concentration = concentration;
    s.stateWord = stateWord;
    return s;
}

// What a poll, or a failed one, is: nothing for a failure.
struct Step {
    // An empty value makes the step a link failure: it goes to LinkFailed instead of Observe.
    std::optional<model::PollSnapshot> poll;
    std::vector<EventKind> events;
    std::vector<int> bits = {};  // of the state-bit events, in order
};

// The steps share one watcher, so each one's events depend on the steps before it.
struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

class UnitWatchSequences : public ::testing::TestWithParam<Sequence> {};

TEST_P(UnitWatchSequences, GiveTheEventsOfEachPollInTheOrderTheyHappened) {
    UnitWatch watch;
    int n = 0;
    for (const Step& step : GetParam().steps) {
        // The step number is the last digit of the seconds, which gives each poll its own time; a
        // sequence of more than ten steps would no longer make a well-formed time.
        const std::string time = "2026-12-15T03:00:0" + std::to_string(n++) + ".000+03:00";
        const std::vector<Event> events =
            step.poll ? watch.Observe(kUnit, ConditionOf(*step.poll), time) : watch.LinkFailed(kUnit, time);
        std::vector<EventKind> kinds;
        std::vector<int> bits;
        for (const Event& e : events) {
            kinds.push_back(e.kind);
            // Bits are gathered for state-bit events alone, so a step's bits list can be shorter
            // than its events list: a poll that passes threshold 1 and sets bit 4 gives two events
            // and one bit.
            if (e.kind == EventKind::StateBitSet || e.kind == EventKind::StateBitCleared) bits.push_back(e.bit);
            EXPECT_EQ(e.unit, kUnit);
            EXPECT_EQ(e.time, time);
        }
        // n has already been advanced, so the message counts polls from 1.
        EXPECT_EQ(kinds, step.events) << "poll " << n;
        EXPECT_EQ(bits, step.bits) << "poll " << n;
    }
}

using K = EventKind;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Polls, UnitWatchSequences, ::testing::Values(
    Sequence{"NormalPollsAreQuiet", {{Poll(0), {}}, {Poll(3), {}}, {Poll(9.4f), {}}}},
    // 9.5 + 0.5 > 10 is false, 9.6 + 0.5 > 10 is true: the console's own rule.
    Sequence{"ThresholdsByTheHalfPercentRule", {{Poll(9.5f), {}}, {Poll(9.6f), {K::Threshold1Exceeded}},
        {Poll(25), {K::Threshold2Exceeded}}, {Poll(25), {}}, {Poll(5), {K::Threshold2Cleared, K::Threshold1Cleared}}}},
    Sequence{"AJumpPastBothGivesBothInTheOrderPassed", {{Poll(0), {}}, {Poll(30), {K::Threshold1Exceeded, K::Threshold2Exceeded}}}},
    // The state line counts no threshold at exactly 0, even with thresholds of 0.
    Sequence{"ZeroConcentrationExceedsNothing", {{[] { auto s = Poll(0); s.threshold1 = s.threshold2 = 0; return s; }(), {}}}},
    Sequence{"WhatIsWrongAtTheFirstPollIsAnEvent", {{Poll(12, 1u << 4), {K::Threshold1Exceeded, K::StateBitSet}, {4}}}},
    Sequence{"EachKnownBitSetAndCleared", {{Poll(0, 0b000101), {K::StateBitSet, K::StateBitSet}, {0, 2}},
        {Poll(0, 0b100100), {K::StateBitCleared, K::StateBitSet}, {0, 5}}, {Poll(0), {K::StateBitCleared, K::StateBitCleared}, {2, 5}}}},
    Sequence{"BitsTheToolDoesNotKnowAreNoEvents", {{Poll(0, 0xFFC0), {}}}},
    // An outage is one event however long it lasts, and what changed during it is told
    // against what was there before it.
    Sequence{"LinkLostOnceAndBackWithTheChangeSinceBefore", {{Poll(12), {K::Threshold1Exceeded}}, {std::nullopt, {K::LinkLost}},
        {std::nullopt, {}}, {Poll(3), {K::LinkBack, K::Threshold1Cleared}}}},
    Sequence{"ALinkLostBeforeAnyPoll", {{std::nullopt, {K::LinkLost}}, {Poll(0), {K::LinkBack}}}}),
    [](const auto& info) { return info.param.name; });
// clang-format on

TEST(UnitWatch, AnIndicatorCellLosingItsUnitKeepsItsThresholdsUntilItIsBack) {
    UnitWatch watch;
    model::LiveRecord record;
    record.threshold1 = 10;
    record.threshold2 = 20;
    record.concentration = 1500;  // 15 %
    // Observes one record and keeps just the kinds. The watcher is captured by reference, so
    // successive calls build on each other.
    const auto kinds = [&](const model::LiveRecord& r) {
        std::vector<EventKind> out;
        for (const Event& e : watch.Observe("ID 7", ConditionOf(r), "t")) out.push_back(e.kind);
        return out;
    };
    // 15 + 0.5 is above threshold 1 (10) and below threshold 2 (20), so one event comes.
    EXPECT_EQ(kinds(record), std::vector<EventKind>{EventKind::Threshold1Exceeded});
    model::LiveRecord lost = record;
    // The lost record reads 0, which by itself would look like threshold 1 being cleared.
    lost.linkLost = 1;
    lost.concentration = 0;
    EXPECT_EQ(kinds(lost), std::vector<EventKind>{EventKind::LinkLost});
    // The concentration is again the one from before the loss, so the return of the link is the
    // sole event; a second Threshold1Exceeded here would mean the loss had wiped the remembered
    // state.
    EXPECT_EQ(kinds(record), std::vector<EventKind>{EventKind::LinkBack});
}

TEST(UnitWatch, ThresholdEventsCarryTheConcentrationShownAndEachUnitIsWatchedApart) {
    UnitWatch watch;
    const auto events = watch.Observe("адрес 1", ConditionOf(Poll(12.5f)), "t");
    ASSERT_EQ(events.size(), 1u);
    // The value is text, as the console shows it, not the float.
    EXPECT_EQ(events[0].value, "12.5");
    // The same condition is news for the second unit but not for the first, which has already
    // reported it.
    EXPECT_EQ(watch.Observe("адрес 2", ConditionOf(Poll(12.5f)), "t").size(), 1u);
    EXPECT_TRUE(watch.Observe("адрес 1", ConditionOf(Poll(12.5f)), "t").empty());
}

TEST(UnitWatch, AfterAStopTheNextStartTellsAgainWhatIsWrong) {
    UnitWatch watch;
    EXPECT_EQ(watch.Started(kUnit, "t").kind, EventKind::PollingStarted);
    // The threshold passed is reported once after the start. The same poll after the stop and
    // second start must report it again, so stopping or starting has to drop what was remembered
    // for the unit.
    EXPECT_EQ(watch.Observe(kUnit, ConditionOf(Poll(12)), "t").size(), 1u);
    EXPECT_EQ(watch.Stopped(kUnit, "t").kind, EventKind::PollingStopped);
    watch.Started(kUnit, "t");
    EXPECT_EQ(watch.Observe(kUnit, ConditionOf(Poll(12)), "t").size(), 1u);
}

TEST(UnitWatch, AlarmsAreTheEventsThatWantAnEngineer) {
    for (EventKind kind :
         {EventKind::LinkLost, EventKind::Threshold1Exceeded, EventKind::Threshold2Exceeded, EventKind::StateBitSet})
        EXPECT_TRUE(IsAlarm(kind));
    for (EventKind kind : {EventKind::PollingStarted, EventKind::PollingStopped, EventKind::LinkBack,
                           EventKind::Threshold1Cleared, EventKind::Threshold2Cleared, EventKind::StateBitCleared})
        EXPECT_FALSE(IsAlarm(kind));
}

}  // namespace
}  // namespace kalvio::events
