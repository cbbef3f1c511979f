#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/Calendar.h"

// When a sensor unit is due for its next ADC calibration: the day its calibration
// record holds (registers 19..21) and its interval, the unit's own or the plant's.
namespace kalvio::journal {

inline constexpr int kDefaultIntervalMonths = 6;
inline constexpr int kMaxIntervalMonths = 120;
// The value an ADC calibration records its day under, "2026-12-19".
inline constexpr const char* kCalibrationDayName = "Дата калибровки";

// A whole number of months from 1 to kMaxIntervalMonths, as typed or stored; nothing
// for any other text.
std::optional<int> IntervalMonths(std::string_view text);
// A day that exists in the calendar; a unit never calibrated holds zeros.
bool IsRealDay(const platform::CalendarDate& day);
// A day as the record stores it, "2026-12-19"; nothing for any other text.
std::optional<platform::CalendarDate> StoredDay(std::string_view text);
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
// What the record window's list of units adds to a unit's name: " (калибровка до
// 19.06.2027)", or, that day passed, " (калибровка ПРОСРОЧЕНА: срок был 19.06.2027)".
std::string DueNote(const platform::CalendarDate& last, int months, const platform::CalendarDate& today);

}  // namespace kalvio::journal
