#pragma once
#include <string>
#include <vector>

#include "journal/Entry.h"
#include "platform/Calendar.h"

namespace kalvio::journal {

// What a certificate covers: one unit and one visit, the day of the entry the
// engineer chose.
struct CertificateScope {
    std::string toolVersion;
    platform::CalendarDate documentDay;  // the day the document is made
    int intervalMonths = 0;              // the unit's calibration interval, its own or the plant's
};

// The entries of the visit: the chosen entry's unit on the chosen entry's local day,
// oldest first.
std::vector<Entry> VisitOf(const std::vector<Entry>& entries, const Entry& chosen);

// "Протокол калибровки" of a visit: the tool, the document's day, the engineer, the
// unit (tag, kind, how reached), each procedure's values as found and as left with
// the gas applied, the calibration day and the next due day, the last bump test, and the
// signature lines under them. Every text from the record is escaped.
std::string CertificateHtml(const std::vector<Entry>& visit, const CertificateScope& scope);

}  // namespace kalvio::journal
