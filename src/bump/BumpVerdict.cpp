/*
 * Judges a gas test from readings fed in one at a time; the stage moves from Exposure to Purge to
 * Done and never back. Reading lets Tick close an expired exposure before it hands the sample to
 * Exposed. Exposed gives the pass and Fail the failure, and both leave Exposure, so a verdict is
 * given once.
 */
#include "bump/BumpVerdict.h"

#include <algorithm>
#include <cmath>

#include "model/Decode.h"

namespace kalvio::bump {

BumpVerdict::BumpVerdict(int applied, Limits limits) {
    result_.applied = applied;
    result_.limits = limits;
}

double BumpVerdict::Remaining(double seconds) const { return std::max(0.0, result_.limits.timeLimitSeconds - seconds); }

// With 50 applied and a tolerance of 10 percent the band is 5, so 45 and 55 both still count as
// within it.
bool BumpVerdict::InTolerance(float concentration) const {
    const double band = result_.applied * result_.limits.tolerancePercent / 100.0;
    return std::fabs(concentration - result_.applied) <= band;
}

void BumpVerdict::Tick(double seconds) {
    // A reading at exactly the limit still counts. The failure is stamped with the limit itself,
    // however late the call came.
    if (stage_ == Stage::Exposure && seconds > result_.limits.timeLimitSeconds) Fail(result_.limits.timeLimitSeconds);
}

void BumpVerdict::Reading(double seconds, float concentration, int threshold1, int threshold2) {
    // A reading after the limit is too late to pass.
    Tick(seconds);
    result_.threshold1 = threshold1;
    result_.threshold2 = threshold2;
    // The stage is looked at after Tick, so a late reading that has just failed the test goes to
    // the purge check and may end the test at once.
    if (stage_ == Stage::Exposure) {
        Exposed(seconds, concentration);
    } else if (stage_ == Stage::Purge && !model::ThresholdExceeded(concentration, threshold1)) {
        stage_ = Stage::Done;
    }
}

void BumpVerdict::Exposed(double seconds, float concentration) {
    Result& r = result_;
    ++r.readings;
    r.peak = std::max(r.peak, concentration);
    r.threshold2Needed = model::ThresholdExceeded(static_cast<float>(r.applied), r.threshold2);
    if (!r.threshold1At && model::ThresholdExceeded(concentration, r.threshold1)) r.threshold1At = seconds;
    if (!r.threshold2At && model::ThresholdExceeded(concentration, r.threshold2)) r.threshold2At = seconds;
    if (InTolerance(concentration)) {
        if (inTolerance_++ == 0) inToleranceSince_ = seconds;
    } else {
        inTolerance_ = 0;
        inToleranceSince_.reset();
    }
    const bool tripped = r.threshold1At && (!r.threshold2Needed || r.threshold2At);
    // Readings within tolerance at 10, 11 and 12 s give settledAt 10 and verdictAt 12, if the
    // thresholds have tripped by then.
    if (tripped && inTolerance_ >= kSettledReadings) {
        r.settledAt = inToleranceSince_;
        r.verdictAt = seconds;
        r.passed = true;
        stage_ = Stage::Purge;
    }
}

void BumpVerdict::Fail(double seconds) {
    Result& r = result_;
    r.verdictAt = seconds;
    r.passed = false;
    if (r.readings == 0)
        r.reason = FailReason::NoReadings;
    else if (!r.threshold1At)
        r.reason = FailReason::Threshold1;
    else if (r.threshold2Needed && !r.threshold2At)
        r.reason = FailReason::Threshold2;
    else
        r.reason = FailReason::OffTolerance;
    stage_ = Stage::Purge;
}

}  // namespace kalvio::bump
