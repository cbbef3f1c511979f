/*
 * Turns the bump test stored among a visit's entries into one Russian sentence. CertificateLine
 * finds the entry by its procedure title, then looks each figure up by its recorded name, so an
 * entry stored under other names would show dashes instead of figures.
 */
#include "journal/BumpEntry.h"

namespace kalvio::journal::bump_entry {

namespace {

std::string ValueOf(const Entry& entry, const char* name) {
    for (const Value& v : entry.after)
        if (v.name == name) return v.value;
    return "—";
}

// "порог 1 через 12.5 с", or "порог 2 не требуется" where no time was kept.
std::string Tripped(const char* threshold, const std::string& seconds) {
    // The first character alone decides: a digit means a time in seconds, while wording such as
    // "не сработал" or the dash of a missing value follows the threshold's name as it is.
    const bool time = !seconds.empty() && seconds[0] >= '0' && seconds[0] <= '9';
    return std::string(threshold) + (time ? " через " + seconds + " с" : " " + seconds);
}

}  // namespace

std::string CertificateLine(const std::vector<Entry>& visit) {
    const Entry* last = nullptr;
    // There is no break: a later match replaces an earlier one, so the visit must come oldest
    // first for the latest test to win.
    for (const Entry& e : visit)
        if (e.procedure == kProcedure) last = &e;
    if (!last) return "Проверка газом в этот день не проводилась.";
    const bool passed = last->outcome == Outcome::Confirmed;
    // Characters 11 to 15 of the stamp are the hour and minute: 2026-12-15T15:07:53.120+03:00
    // gives 15:07. The stamp must have at least 11 characters, or substr throws.
    std::string line =
        std::string("Последняя проверка газом (") + last->time.substr(11, 5) + "): " + (passed ? "годен" : "не годен");
    if (!passed && !last->detail.empty()) line += " (" + last->detail + ")";
    line += "; газ " + ValueOf(*last, kAppliedName) + " % НКПР, пик " + ValueOf(*last, kPeakName) + " % НКПР; " +
            Tripped("порог 1", ValueOf(*last, kThreshold1Name)) + ", " +
            Tripped("порог 2", ValueOf(*last, kThreshold2Name)) + ".";
    return line;
}

}  // namespace kalvio::journal::bump_entry
