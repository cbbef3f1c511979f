#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "journal/Entry.h"

namespace kalvio::journal {

// What a printed report covers: one unit over a period of local days, both ends kept.
struct ReportScope {
    std::string toolVersion;
    std::string unit;  // as the entries name it; empty: every unit (the window's "all")
    std::string from;  // "YYYY-MM-DD"; empty: from the first entry
    std::string to;    // "YYYY-MM-DD"; empty: to the last entry
};

// An entry of that time and unit falls in the scope.
bool InScope(std::string_view time, std::string_view unit, const ReportScope& scope);

// The scope's entries, newest first: what the window lists and the report prints.
std::vector<Entry> Selected(const std::vector<Entry>& entries, const ReportScope& scope);

// A time stamp of the record as the engineer reads it: 15.12.2026 15:07:53.
std::string LocalTimeOf(const std::string& stamp);

// The printable report of the scope's entries, oldest first, times and the period in
// the engineer's local form: the tool's version, the unit, each entry's values, outcome
// and engineer, and a line for the engineer's signature. Every text from
// the record is escaped: a value cannot add markup.
std::string ReportHtml(const std::vector<Entry>& entries, const ReportScope& scope);

}  // namespace kalvio::journal
