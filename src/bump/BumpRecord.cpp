/*
 * Turns a bump test's result into text: a sentence for each failure reason, and a journal change
 * whose values are all strings.
 */
#include "bump/BumpRecord.h"

#include <cstdio>

#include "journal/BumpEntry.h"

namespace kalvio::bump {

namespace entry = journal::bump_entry;

const char* ReasonText(FailReason reason) {
    switch (reason) {
        case FailReason::None: return "";
        case FailReason::NoReadings: return "Нет показаний прибора";
        case FailReason::Threshold1: return "Порог 1 не сработал в отведённое время";
        case FailReason::Threshold2: return "Порог 2 не сработал в отведённое время";
        case FailReason::OffTolerance: return "Показания не установились в пределах допуска";
    }
    // Reached only by a value outside the enumeration. Without a default case, compilers can warn
    // when a new reason is not handled.
    return "";
}

namespace {

std::string Fixed(double value, int decimals) {
    // Longer text is cut to 31 characters instead of overrunning the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

std::string SecondsText(double seconds) { return Fixed(seconds, 1); }

journal::Change ChangeOf(const Result& r) {
    const auto tripped = [](const std::optional<double>& at, bool needed) {
        // A recorded time wins even if the threshold was not needed: 7.26 gives "7.3". Without a
        // time, `needed` picks between the two fixed texts.
        return at ? SecondsText(*at) : needed ? entry::kNotTripped : entry::kNotNeeded;
    };
    journal::Change change;
    change.procedure = entry::kProcedure;
    // Threshold 1 is passed as needed in every test, so its missing time reads as not tripped; for
    // threshold 2 the result decides.
    change.after = {
        {entry::kAppliedName, std::to_string(r.applied)},
        // In hundredths, as the unit's register holds it.
        {entry::kPeakName, Fixed(r.peak, 2)},
        {entry::kThreshold1Name, tripped(r.threshold1At, true)},
        {entry::kThreshold2Name, tripped(r.threshold2At, r.threshold2Needed)},
        {entry::kToleranceName, std::to_string(r.limits.tolerancePercent)},
        {entry::kTimeLimitName, std::to_string(r.limits.timeLimitSeconds)},
    };
    return change;
}

}  // namespace kalvio::bump
