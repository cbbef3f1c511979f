#pragma once
#include <string>

#include "bump/BumpVerdict.h"
#include "journal/Recorder.h"

namespace kalvio::bump {

// Why a test failed, as shown and recorded; empty for a pass.
const char* ReasonText(FailReason reason);

// "12.5": seconds since the start, to a tenth.
std::string SecondsText(double seconds);

// The service record's entry of a verdict: the gas, the peak, when each threshold
// tripped, the rules it was judged by.
journal::Change ChangeOf(const Result& result);

}  // namespace kalvio::bump
