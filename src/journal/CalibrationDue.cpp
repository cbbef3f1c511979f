/*
 * Reads calibration intervals and days from text, computes when the next calibration falls and
 * words the result for people. Text becomes a number only if the number fills all of it, and a
 * stored day must also exist in the calendar. DueDay does not check the day it is given:
 * CalibrationLine tests it first, while DueNote leaves that to its caller.
 */
#include "journal/CalibrationDue.h"

#include <charconv>
#include <cstdio>
#include <tuple>

#include "language/Language.h"

namespace kalvio::journal {

namespace {

int DaysIn(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A century year is leap only when 400 divides it: 2000 has a 29 February, 2100 has none.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

std::optional<int> Whole(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars succeeds as soon as it has read some digits, so the end is compared as well: "6 "
    // and "6.5" are refused. A number too large for int comes back as an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> IntervalMonths(std::string_view text) {
    const auto months = Whole(text);
    return months && *months >= 1 && *months <= kMaxIntervalMonths ? months : std::nullopt;
}

bool IsRealDay(const platform::CalendarDate& d) {
    // The month is tested before DaysIn is called, because month 0 or 13 would index outside its
    // table.
    return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= DaysIn(d.year, d.month);
}

std::optional<platform::CalendarDate> StoredDay(std::string_view text) {
    // The length check comes first, so the fixed positions below all exist. Whole lets a minus
    // sign through, as in "2026--1-05", but IsRealDay then turns the negative month down.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto year = Whole(text.substr(0, 4)), month = Whole(text.substr(5, 2)), day = Whole(text.substr(8, 2));
    if (!year || !month || !day) return std::nullopt;
    const platform::CalendarDate date{*year, *month, *day};
    return IsRealDay(date) ? std::optional(date) : std::nullopt;
}

platform::CalendarDate DueDay(const platform::CalendarDate& last, int months) {
    // Months are counted from year 0 with January as 0, so the division carries the year. For 31
    // August 2026 and 6 months the index is 24312 + 7 + 6 = 24325, giving year 2027 and month 2;
    // the day is then cut from 31 to 28.
    const int index = last.year * 12 + (last.month - 1) + months;
    platform::CalendarDate due{index / 12, index % 12 + 1, last.day};
    if (due.day > DaysIn(due.year, due.month)) due.day = DaysIn(due.year, due.month);
    return due;
}

bool Overdue(const platform::CalendarDate& due, const platform::CalendarDate& today) {
    // Tuples compare the year first, then the month, then the day. The comparison is strict: on
    // the due day itself the calibration is not yet overdue.
    return std::tie(due.year, due.month, due.day) < std::tie(today.year, today.month, today.day);
}

std::string LocalDay(const platform::CalendarDate& d) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", d.day, d.month, d.year);
    return text;
}

std::string CalibrationLine(const platform::CalendarDate& last, int months, const platform::CalendarDate& today) {
    const std::string title = language::Tr("Калибровка АЦП: ");
    // The zeros of a unit never calibrated stop here; with an interval of 6, DueDay would count on
    // from them and show 00.06.0000.
    if (!IsRealDay(last)) return title + language::Tr("дата в блоке не задана");
    const platform::CalendarDate due = DueDay(last, months);
    if (Overdue(due, today)) return title + LocalDay(last) + language::Tr(", ПРОСРОЧЕНА: срок был ") + LocalDay(due);
    return title + LocalDay(last) + language::Tr(", следующая до ") + LocalDay(due);
}

std::string DueNote(const platform::CalendarDate& last, int months, const platform::CalendarDate& today) {
    const platform::CalendarDate due = DueDay(last, months);
    return language::Tr(Overdue(due, today) ? " (калибровка ПРОСРОЧЕНА: срок был " : " (калибровка до ") +
           LocalDay(due) + ")";
}

}  // namespace kalvio::journal
