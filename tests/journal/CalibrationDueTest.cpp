// When a unit's next ADC calibration is due, from the day its record holds.
#include <gtest/gtest.h>

#include "NamedCase.h"
#include "journal/CalibrationDue.h"

namespace kalvio::test {
namespace {

using platform::CalendarDate;

// A stored date, an interval in months and the current day, with the whole line expected for them.
struct DueCase : NamedCase {
    CalendarDate last;
    int months;
    CalendarDate today;
    const char* line;
};

class CalibrationDue : public ::testing::TestWithParam<DueCase> {};

// The current day is passed in, so the results do not depend on when the test is run.
TEST_P(CalibrationDue, SaysWhenTheNextIsDueAndWhenItIsOverdue) {
    const DueCase& c = GetParam();
    EXPECT_EQ(journal::CalibrationLine(c.last, c.months, c.today), c.line);
}

// The due day itself still counts as in time: with 19.12.2026 as the limit, the line turns overdue
// on the 20th. Six months after 31.08.2027 would be 31.02.2028, which is cut to the 29th, as 2028
// is a leap year. A date that is not in the calendar, such as 0.0.0, 30 February or month 13, is
// reported as not set.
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

// The short form follows the same limit as the full line. The third check keeps the date and today
// but takes 12 months, which moves the limit to 19.06.2027 and ends the overdue state.
TEST(CalibrationDueNote, SaysInTheUnitListWhenTheNextIsDueOrThatItIsOverdue) {
    EXPECT_EQ(journal::DueNote({2026, 6, 19}, 6, {2026, 12, 19}), " (калибровка до 19.12.2026)");
    EXPECT_EQ(journal::DueNote({2026, 6, 19}, 6, {2026, 12, 20}), " (калибровка ПРОСРОЧЕНА: срок был 19.12.2026)");
    EXPECT_EQ(journal::DueNote({2026, 6, 19}, 12, {2026, 12, 20}), " (калибровка до 19.06.2027)");
}

TEST(CalibrationDueText, ReadsOnlyWholeIntervalsInRangeAndRealStoredDays) {
    // The whole text must be a number from 1 to 120. Unlike the wizard's fields, "12x" is refused
    // and not read as 12, and so is a leading space.
    const std::pair<const char*, std::optional<int>> intervals[] = {{"1", 1},   {"120", 120}, {"0", {}}, {"121", {}},
                                                                    {"-3", {}}, {"12x", {}},  {"", {}},  {" 6", {}}};
    for (const auto& [text, months] : intervals) EXPECT_EQ(journal::IntervalMonths(text), months) << text;
    // The form is strict, with two digits for month and day and hyphens between, so "2026-12-1"
    // gives nothing. The day must also exist: 29 February passes for 2028, 30 February 2026 does
    // not.
    const std::pair<const char*, std::optional<CalendarDate>> days[] = {{"2026-12-19", CalendarDate{2026, 12, 19}},
                                                                        {"2028-02-29", CalendarDate{2028, 2, 29}},
                                                                        {"2026-02-30", {}},
                                                                        {"0000-00-00", {}},
                                                                        {"2026-12-1", {}},
                                                                        {"2026/12/19", {}},
                                                                        {"2026-1a-19", {}}};
    for (const auto& [text, day] : days) EXPECT_EQ(journal::StoredDay(text), day) << text;
}

}  // namespace
}  // namespace kalvio::test
