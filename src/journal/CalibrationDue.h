#pragma once
#include <string>

#include "platform/Calendar.h"

// When a sensor unit is due for its next ADC calibration: the day its calibration
// record holds (registers 19..21) and the plant's interval.
namespace kalvio::journal {

inline constexpr int kDefaultIntervalMonths = 6;

// A day that exists in the calendar; a unit never calibrated holds zeros.
bool IsRealDay(const platform::CalendarDate& day);
// `months` after `last`, on the month's last day where it has none so late (31 August
// and six months give 28 or 29 February).
platform::CalendarDate DueDay(const platform::CalendarDate& last, int months);
// The due day has passed by `today`.
bool Overdue(const platform::CalendarDate& due, const platform::CalendarDate& today);
// As the engineer reads a date: 19.12.2026.
std::string LocalDay(const platform::CalendarDate& day);
// The line the sensor console shows: the last calibration and when the next is due,
// said plainly once that day has passed.
std::string CalibrationLine(const platform::CalendarDate& last, int months, const platform::CalendarDate& today);

}  // namespace kalvio::journal
