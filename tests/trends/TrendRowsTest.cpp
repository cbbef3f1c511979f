// The readings files' rows read back as the consoles wrote them.
#include <gtest/gtest.h>

#include <chrono>

#include "NamedCase.h"
#include "TrendFolder.h"
#include "trends/TrendRows.h"

namespace kalvio::test {
namespace {

using namespace trends::rows;
using namespace std::chrono;

// Two kinds of check on the row parser. Tables of fixed stamps and damaged lines must give a known
// instant or nothing at all, while lines built by the console helpers must parse back to the
// values that went in. Expected instants come from kMillis, which starts from UTC calendar parts,
// so ParseStamp is never measured against itself.
constexpr trends::Millis kMillis(sys_days day, int hour, int minute, int second, int millis) {
    return duration_cast<milliseconds>((day + hours(hour) + minutes(minute) + seconds(second)).time_since_epoch())
               .count() +
           millis;
}

// An empty instant means the stamp must be refused, not that its result goes unchecked.
struct StampCase : NamedCase {
    const char* stamp;
    std::optional<trends::Millis> instant;  // UTC
};

// The offset is taken away from the local time: 21:30 at -05:30 becomes 03:00 of the next day, and
// 01:00 at +03:00 falls back to 22:00 of the previous year.
const StampCase kStamps[] = {
    {{"EastOfUtc"}, "2026-12-15T15:07:53.120+03:00", kMillis(sys_days(2026y / 12 / 15), 12, 7, 53, 120)},
    {{"WestOfUtcAcrossMidnight"}, "2026-12-15T21:30:00.000-05:30", kMillis(sys_days(2026y / 12 / 16), 3, 0, 0, 0)},
    {{"EastOfUtcBeforeMidnight"}, "2026-01-01T01:00:00.999+03:00", kMillis(sys_days(2025y / 12 / 31), 22, 0, 0, 999)},
    {{"LeapDay"}, "2028-02-29T00:00:00.000+00:00", kMillis(sys_days(2028y / 2 / 29), 0, 0, 0, 0)},
    {{"NoSuchDay"}, "2026-02-30T00:00:00.000+03:00", std::nullopt},
    {{"NoOffset"}, "2026-12-15T15:07:53.120", std::nullopt},
    {{"NoMilliseconds"}, "2026-12-15T15:07:53+03:00:00", std::nullopt},
    {{"LetterForADigit"}, "2026-12-1xT15:07:53.120+03:00", std::nullopt},
    {{"HourPastTheDay"}, "2026-12-15T24:07:53.120+03:00", std::nullopt},
    {{"Empty"}, "", std::nullopt},
};

class Stamp : public ::testing::TestWithParam<StampCase> {};

// Both sides are optionals, so one comparison covers accepted and refused stamps alike.
TEST_P(Stamp, NamesItsInstant) { EXPECT_EQ(ParseStamp(GetParam().stamp), GetParam().instant); }

INSTANTIATE_TEST_SUITE_P(Cases, Stamp, ::testing::ValuesIn(kStamps), kCaseName);

// What the consoles write is what is read back.
TEST(RowsWritten, ReadBackAsWritten) {
    ReadingsFolder zone;
    const auto time = MoscowTime(2026, 12, 15, 15, 7, 53, 120);
    const auto sensor = SensorLine(time, 12.56f, 20, 45);
    // The written line carries its own line end, so its last character is cut before parsing.
    const auto row = Parse(FileKind::Sensor, sensor.substr(0, sensor.size() - 1));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->time, MillisOf(time));
    EXPECT_FLOAT_EQ(row->concentration, 12.56f);
    EXPECT_EQ(row->threshold1, 20);
    EXPECT_EQ(row->threshold2, 45);
    EXPECT_FALSE(row->linkLost);

    // Both states are tried, since a parser that gave one fixed answer would pass with a single
    // one.
    for (const bool lost : {false, true}) {
        const auto line = IndicatorLine(time, 7, 1203, 33.5f, lost);
        const auto cell = Parse(FileKind::Indicator, line.substr(0, line.size() - 1));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->cell, 7);
        EXPECT_EQ(cell->unitId, 1203);
        EXPECT_EQ(cell->linkLost, lost);
        EXPECT_FLOAT_EQ(cell->concentration, 33.5f);
        // No threshold was passed to IndicatorLine, so this 20 is the helper's own default.
        EXPECT_EQ(cell->threshold1, 20);
    }
    EXPECT_EQ(KindOf(readings::rows::SensorHeader().substr(0, readings::rows::SensorHeader().size() - 1)),
              FileKind::Sensor);
    EXPECT_EQ(KindOf(readings::rows::IndicatorHeader().substr(0, readings::rows::IndicatorHeader().size() - 1)),
              FileKind::Indicator);
    // A heading with other columns must give no kind, so such a file is not taken for readings.
    EXPECT_FALSE(KindOf("Время,Событие"));
}

struct DamagedCase : NamedCase {
    FileKind kind;
    const char* line;
};

// A whole row has eight fields; the first two cases have seven and nine. "nan" has its own case
// because the usual float conversions accept it as a number.
const DamagedCase kDamaged[] = {
    {{"FieldMissing"}, FileKind::Sensor, "2026-12-15T15:07:53.120+03:00,20,40,12.5,1,2,3"},
    {{"FieldTooMany"}, FileKind::Sensor, "2026-12-15T15:07:53.120+03:00,20,40,12.5,1,2,3,0,9"},
    {{"TextForTheValue"}, FileKind::Sensor, "2026-12-15T15:07:53.120+03:00,20,40,abc,1,2,3,0"},
    {{"NotANumber"}, FileKind::Sensor, "2026-12-15T15:07:53.120+03:00,20,40,nan,1,2,3,0"},
    {{"ValueCutShort"}, FileKind::Sensor, "2026-12-15T15:07:53.120+03:00,20,40,,1,2,3,0"},
    {{"StampCut"}, FileKind::Sensor, "2026-12-15T15:07,20,40,12.5,1,2,3,0"},
    {{"LinkLostNeitherYesNorNo"}, FileKind::Indicator, "2026-12-15T15:07:53.120+03:00,1,12,2,20,40,1.5,0"},
    {{"CellNotANumber"}, FileKind::Indicator, "2026-12-15T15:07:53.120+03:00,x,12,0,20,40,1.5,0"},
    {{"Empty"}, FileKind::Indicator, ""},
};

class DamagedRow : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedRow, HoldsNoReading) { EXPECT_FALSE(Parse(GetParam().kind, GetParam().line)); }

INSTANTIATE_TEST_SUITE_P(Cases, DamagedRow, ::testing::ValuesIn(kDamaged), kCaseName);

}  // namespace
}  // namespace kalvio::test
