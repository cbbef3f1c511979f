#pragma once
#include <map>
#include <string>
#include <vector>

#include "journal/RecordScan.h"
#include "journal/UnitTags.h"
#include "platform/Calendar.h"

namespace kalvio::journal {

// The record window's list of units as a person reads it: each unit's name and, where
// the record knows its last ADC calibration, when the next is due by the unit's own
// interval (kept for the line it was calibrated on) or the plant's.
std::vector<std::string> UnitsWithDue(const std::vector<std::string>& units,
                                      const std::map<std::string, LastCalibration>& calibrations,
                                      const std::vector<UnitTag>& plantUnits, int plantMonths,
                                      const platform::CalendarDate& today);

}  // namespace kalvio::journal
