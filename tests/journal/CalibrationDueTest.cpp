// When a unit's next ADC calibration is due, from the day its record holds.
#include <gtest/gtest.h>

#include "NamedCase.h"
#include "journal/CalibrationDue.h"

namespace kalvio::test {
namespace {

using platform::CalendarDate;

struct DueCase : NamedCase {
    CalendarDate last;
    int months;
    CalendarDate today;
    const char* line;
};

class CalibrationDue : public ::testing::TestWithParam<DueCase> {};

TEST_P(CalibrationDue, SaysWhenTheNextIsDueAndWhenItIsOverdue) {
    const DueCase& c = GetParam();
    EXPECT_EQ(journal::CalibrationLine(c.last, c.months, c.today), c.line);
}

const DueCase kCases[] = {
    {{"WithinTheInterval"}, {2026, 6, 19}, 6, {2026, 12, 1}, "Калибровка АЦП: 19.06.2026, следующая до 19.12.2026"},
    {{"DueTodayIsNotYetOverdue"},
     {2026, 6, 19},
     6,
     {2026, 12, 19},
     "Калибровка АЦП: 19.06.2026, следующая до 19.12.2026"},
    {{"TheDayAfterIsOverdue"},
     {2026, 6, 19},
     6,
     {2026, 12, 20},
     "Калибровка АЦП: 19.06.2026, ПРОСРОЧЕНА: срок был 19.12.2026"},
    {{"AcrossTheYear"}, {2026, 9, 5}, 6, {2026, 12, 1}, "Калибровка АЦП: 05.09.2026, следующая до 05.03.2027"},
    {{"MonthEndFallsOnTheShorterMonthsLast"},
     {2027, 8, 31},
     6,
     {2027, 9, 1},
     "Калибровка АЦП: 31.08.2027, следующая до 29.02.2028"},
    {{"AnotherInterval"}, {2026, 1, 10}, 12, {2026, 6, 1}, "Калибровка АЦП: 10.01.2026, следующая до 10.01.2027"},
    {{"NeverCalibrated"}, {0, 0, 0}, 6, {2026, 12, 1}, "Калибровка АЦП: дата в блоке не задана"},
    {{"NoSuchDay"}, {2026, 2, 30}, 6, {2026, 12, 1}, "Калибровка АЦП: дата в блоке не задана"},
    {{"StartMarkOfACalibrationNeverEnded"}, {2026, 13, 1}, 6, {2026, 12, 1}, "Калибровка АЦП: дата в блоке не задана"},
};
INSTANTIATE_TEST_SUITE_P(Cases, CalibrationDue, ::testing::ValuesIn(kCases), kCaseName);

}  // namespace
}  // namespace kalvio::test
