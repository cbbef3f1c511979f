#pragma once
#include "bump/BumpVerdict.h"

// The rules a bump test is judged by: settings of the tool, in its own settings key.
namespace kalvio::options {

inline constexpr const char* kBumpToleranceValue = "BumpTolerancePercent";
inline constexpr const char* kBumpTimeLimitValue = "BumpTimeLimitSeconds";
inline constexpr int kMaxBumpTolerancePercent = 50;
inline constexpr int kMinBumpTimeLimitSeconds = 5;
inline constexpr int kMaxBumpTimeLimitSeconds = 600;

// The stored rules; each one that is not set, or no whole number in its range
// (1..50 %, 5..600 s), is the default: ±10 % and 60 s.
bump::Limits StoredBumpLimits();

}  // namespace kalvio::options
