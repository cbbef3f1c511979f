#include "journal/CalibrationDue.h"

#include <cstdio>
#include <tuple>

namespace kalvio::journal {

namespace {

int DaysIn(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

bool IsRealDay(const platform::CalendarDate& d) {
    return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= DaysIn(d.year, d.month);
}

platform::CalendarDate DueDay(const platform::CalendarDate& last, int months) {
    const int index = last.year * 12 + (last.month - 1) + months;
    platform::CalendarDate due{index / 12, index % 12 + 1, last.day};
    if (due.day > DaysIn(due.year, due.month)) due.day = DaysIn(due.year, due.month);
    return due;
}

bool Overdue(const platform::CalendarDate& due, const platform::CalendarDate& today) {
    return std::tie(due.year, due.month, due.day) < std::tie(today.year, today.month, today.day);
}

std::string LocalDay(const platform::CalendarDate& d) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", d.day, d.month, d.year);
    return text;
}

std::string CalibrationLine(const platform::CalendarDate& last, int months, const platform::CalendarDate& today) {
    const std::string title = "Калибровка АЦП: ";
    if (!IsRealDay(last)) return title + "дата в блоке не задана";
    const platform::CalendarDate due = DueDay(last, months);
    if (Overdue(due, today)) return title + LocalDay(last) + ", ПРОСРОЧЕНА: срок был " + LocalDay(due);
    return title + LocalDay(last) + ", следующая до " + LocalDay(due);
}

}  // namespace kalvio::journal
