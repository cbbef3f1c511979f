// The bump test's verdict from readings at given times: what passes, what is too slow,
// what stays off the tolerance, and the purge that follows.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "NamedCase.h"
#include "bump/BumpVerdict.h"

namespace kalvio::test {
namespace {

using bump::BumpVerdict;
using bump::FailReason;
using bump::Stage;

// The unit's thresholds in every case: 20 and 40 % НКПР.
constexpr int kThreshold1 = 20;
constexpr int kThreshold2 = 40;
constexpr bump::Limits kTenSeconds{10, 10};

struct Sample {
    double at;
    float concentration;
};

struct VerdictCase : NamedCase {
    int applied;
    std::vector<Sample> readings;
    double tickAt;  // time passing after the readings
    bool passed;
    FailReason reason;
    std::optional<double> threshold1At, threshold2At, verdictAt;
};

class Verdicts : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(Verdicts, JudgeTheReadingsByThresholdsToleranceAndTime) {
    const VerdictCase& c = GetParam();
    BumpVerdict verdict(c.applied, kTenSeconds);
    for (const Sample& s : c.readings) verdict.Reading(s.at, s.concentration, kThreshold1, kThreshold2);
    verdict.Tick(c.tickAt);
    const bump::Result& r = verdict.Found();
    EXPECT_EQ(verdict.CurrentStage(), Stage::Purge);
    EXPECT_EQ(r.passed, c.passed);
    EXPECT_EQ(r.reason, c.reason);
    EXPECT_EQ(r.threshold1At, c.threshold1At);
    EXPECT_EQ(r.threshold2At, c.threshold2At);
    EXPECT_EQ(r.verdictAt, c.verdictAt);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Verdicts, ::testing::Values(
    // Both thresholds trip, then three readings within ±5 of 50.
    VerdictCase{{"Passes"}, 50, {{1, 10}, {2, 30}, {3, 45}, {4, 49}, {5, 50}, {6, 51}}, 6,
                true, FailReason::None, 2, 3, 5},
    // Gas below threshold 2 needs threshold 1 alone.
    VerdictCase{{"PassesBelowThreshold2"}, 30, {{1, 29}, {2, 30}, {3, 31}}, 4,
                true, FailReason::None, 1, std::nullopt, 3},
    VerdictCase{{"TooSlowForThreshold1"}, 50, {{1, 5}, {3, 8}, {5, 12}, {7, 15}, {9, 18}, {11, 50}}, 11,
                false, FailReason::Threshold1, std::nullopt, std::nullopt, 10},
    VerdictCase{{"TooSlowForThreshold2"}, 50, {{1, 5}, {3, 15}, {5, 25}, {7, 30}, {9, 35}, {11, 50}}, 11,
                false, FailReason::Threshold2, 5, std::nullopt, 10},
    // Settled, but at 25 against 30 ± 3.
    VerdictCase{{"OffTolerance"}, 30, {{1, 10}, {2, 24}, {3, 25}, {4, 25}, {5, 25}, {6, 25}, {9, 25}}, 10.5,
                false, FailReason::OffTolerance, 2, std::nullopt, 10},
    // An overshoot passes through the band: two readings in it, then out, never three in a row.
    VerdictCase{{"OvershootIsNotSettled"}, 50, {{1, 48}, {2, 52}, {3, 70}, {4, 50}, {5, 51}, {6, 60}}, 11,
                false, FailReason::OffTolerance, 1, 1, 10},
    // The third reading in the band comes after the limit.
    VerdictCase{{"SettledTooLate"}, 50, {{8, 50}, {9, 50}, {10.5, 50}}, 11,
                false, FailReason::OffTolerance, 8, 8, 10},
    VerdictCase{{"NoReadings"}, 50, {}, 10.1,
                false, FailReason::NoReadings, std::nullopt, std::nullopt, 10}),
    kCaseName);
// clang-format on

TEST(BumpVerdict, WaitsBeforeTheLimitAndCountsDown) {
    BumpVerdict verdict(50, kTenSeconds);
    verdict.Reading(1, 30, kThreshold1, kThreshold2);
    verdict.Tick(10);
    EXPECT_EQ(verdict.CurrentStage(), Stage::Exposure);
    EXPECT_DOUBLE_EQ(verdict.Remaining(2.5), 7.5);
    EXPECT_DOUBLE_EQ(verdict.Remaining(12), 0);
}

TEST(BumpVerdict, KeepsThePeakOfTheExposureAndNotOfThePurge) {
    BumpVerdict verdict(30, kTenSeconds);
    for (const Sample s : {Sample{1, 34}, Sample{2, 29}, Sample{3, 30}, Sample{4, 31}})
        verdict.Reading(s.at, s.concentration, kThreshold1, kThreshold2);
    verdict.Reading(5, 45, kThreshold1, kThreshold2);
    EXPECT_FLOAT_EQ(verdict.Found().peak, 34);
    EXPECT_EQ(verdict.Found().settledAt, 2);
}

// The purge ends at the first reading below threshold 1 by the console's own rule
// (concentration + 0.5 > threshold is above it), however long the gas takes to go.
TEST(BumpVerdict, PurgeEndsOnlyBelowThreshold1) {
    BumpVerdict verdict(30, kTenSeconds);
    for (double at : {1.0, 2.0, 3.0}) verdict.Reading(at, 30, kThreshold1, kThreshold2);
    ASSERT_EQ(verdict.CurrentStage(), Stage::Purge);
    for (const Sample s : {Sample{20, 30}, Sample{200, 25}, Sample{300, 19.6f}}) {
        verdict.Reading(s.at, s.concentration, kThreshold1, kThreshold2);
        EXPECT_EQ(verdict.CurrentStage(), Stage::Purge) << s.concentration;
    }
    verdict.Reading(301, 19.4f, kThreshold1, kThreshold2);
    EXPECT_EQ(verdict.CurrentStage(), Stage::Done);
    EXPECT_TRUE(verdict.Found().passed);
    EXPECT_EQ(verdict.Found().verdictAt, 3);
}

TEST(BumpVerdict, AFailedTestPurgesToo) {
    BumpVerdict verdict(50, kTenSeconds);
    verdict.Reading(1, 45, kThreshold1, kThreshold2);
    verdict.Tick(11);
    ASSERT_EQ(verdict.CurrentStage(), Stage::Purge);
    verdict.Reading(12, 45, kThreshold1, kThreshold2);
    EXPECT_EQ(verdict.CurrentStage(), Stage::Purge);
    verdict.Reading(13, 2, kThreshold1, kThreshold2);
    EXPECT_EQ(verdict.CurrentStage(), Stage::Done);
    EXPECT_FALSE(verdict.Found().passed);
}

}  // namespace
}  // namespace kalvio::test
