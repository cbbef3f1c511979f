#pragma once
#include <optional>

// The verdict of a bump test: gas of a known concentration applied to a sensor unit,
// its readings watched as the console polls. Reads only; times in seconds since the
// engineer started the test.
namespace kalvio::bump {

// The plant's rules, settings of the tool.
struct Limits {
    int tolerancePercent = 10;  // of the applied gas, either way
    int timeLimitSeconds = 60;  // from the start to the verdict
};

// Readings in a row within the tolerance that count as settled: one alone may be an
// overshoot passing through.
inline constexpr int kSettledReadings = 3;

enum class Stage {
    Exposure,  // gas on: waiting for the thresholds and a settled reading
    Purge,     // verdict given: waiting for the reading to fall below threshold 1
    Done,
};

enum class FailReason { None, NoReadings, Threshold1, Threshold2, OffTolerance };

// What the test found.
struct Result {
    int applied = 0;  // % НКПР
    Limits limits;
    int threshold1 = 0;  // as the unit reported them
    int threshold2 = 0;
    bool threshold2Needed = false;  // the gas lies above threshold 2
    int readings = 0;
    float peak = 0.0f;
    std::optional<double> threshold1At;
    std::optional<double> threshold2At;
    std::optional<double> settledAt;  // the first of the settled readings
    std::optional<double> verdictAt;
    bool passed = false;
    FailReason reason = FailReason::None;
};

class BumpVerdict {
public:
    BumpVerdict(int applied, Limits limits);

    // A poll's reading at `seconds`; the thresholds as the same poll reported them.
    void Reading(double seconds, float concentration, int threshold1, int threshold2);
    // Time passing without a reading: the limit may run out.
    void Tick(double seconds);

    Stage CurrentStage() const { return stage_; }
    const Result& Found() const { return result_; }
    // Seconds left to the limit at `seconds`; 0 once it has run out.
    double Remaining(double seconds) const;

private:
    bool InTolerance(float concentration) const;
    void Exposed(double seconds, float concentration);
    void Fail(double seconds);

    Result result_;
    Stage stage_ = Stage::Exposure;
    int inTolerance_ = 0;  // readings in a row within the tolerance
    std::optional<double> inToleranceSince_;
};

}  // namespace kalvio::bump
