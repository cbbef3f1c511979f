// Trends read from the readings files: every unit the files hold, every peak kept however
// far the period is reduced, the time of each reading as its stamp says, and the rows a
// console appends seen on the next read without reading the rest again.
#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>

#include "NamedCase.h"
#include "TrendFolder.h"
#include "readings/ReadingsLog.h"
#include "trends/TrendExport.h"

namespace kalvio::test {
namespace {

using namespace std::chrono;
using ::testing::ElementsAre;
using trends::Column;
using trends::UnitKey;

const UnitKey kSensor{"kalvio-sensor", 0, 0};
const std::string kDay = "2026-12-15";

Clock::time_point At(int hour, int minute, int second, int millis = 0) {
    return MoscowTime(2026, 12, 15, hour, minute, second, millis);
}

TEST_F(TrendFolder, OffersEveryUnitTheFilesHold) {
    WriteSensor(kDay, {SensorLine(At(10, 0, 0), 1)});
    WriteSensor(kDay, {SensorLine(At(10, 0, 0), 1)}, "kalvio-sensor-unit7");
    Write("kalvio-indicator", kDay, readings::rows::IndicatorHeader(),
          {IndicatorLine(At(10, 0, 0), 3, 103, 1), IndicatorLine(At(10, 0, 0), 1, 101, 1),
           IndicatorLine(At(10, 0, 1), 3, 103, 1, true)});
    // Neither a console's header nor a day's name: not read.
    Write("notes", kDay, "Время,Заметка\n", {"2026-12-15T10:00:00.000+03:00,x\n"});
    Write("kalvio-sensor", "2026-12", readings::rows::SensorHeader(), {SensorLine(At(10, 0, 0), 1)});

    const auto view = Read(At(0, 0, 0), At(24, 0, 0), 10, {});
    ASSERT_TRUE(view);
    EXPECT_THAT(view->files.Units(),
                ElementsAre(UnitKey{"kalvio-indicator", 1, 101}, UnitKey{"kalvio-indicator", 3, 103}, kSensor,
                            UnitKey{"kalvio-sensor-unit7", 0, 0}));
    EXPECT_EQ(view->files.Damaged(), 0u);
}

// A day at a row every 5 s, all at 5 % but one reading of 60 % (above both thresholds).
struct PeakCase : NamedCase {
    Clock::time_point from;
    Clock::time_point to;
    int columns;
    Clock::time_point spike;  // between two rows, on no whole second
};

const PeakCase kPeaks[] = {
    {{"DayAtAColumnOfMinutes"}, At(0, 0, 0), At(24, 0, 0), 1000, At(13, 17, 2, 500)},
    {{"DayAtTwoWholeMinutesAColumn"}, At(0, 0, 0), At(24, 0, 0), 720, At(13, 17, 2, 500)},
    {{"HourFinerThanAMinute"}, At(10, 0, 0), At(11, 0, 0), 1000, At(10, 41, 7, 300)},
    {{"InTheCutFirstMinute"}, At(10, 0, 30, 250), At(20, 0, 30, 250), 500, At(10, 0, 41, 100)},
    {{"InTheCutLastMinute"}, At(0, 0, 0), At(12, 0, 45), 700, At(12, 0, 41, 100)},
    {{"AllInOneColumn"}, At(0, 0, 0), At(24, 0, 0), 1, At(23, 59, 59, 900)},
    {{"FirstMinuteAndLastAreOne"}, At(10, 0, 10), At(10, 0, 50), 3, At(10, 0, 12, 1)},
};

class Peaks : public TrendFolder, public ::testing::WithParamInterface<PeakCase> {};

TEST_P(Peaks, EveryReadingIsFoldedOnceAndTheSpikeKept) {
    const PeakCase& c = GetParam();
    std::vector<std::string> lines;
    std::uint32_t inPeriod = 0;
    const auto add = [&](Clock::time_point time, float value) {
        lines.push_back(SensorLine(time, value));
        if (time >= c.from && time < c.to) ++inPeriod;
    };
    for (auto time = At(0, 0, 0); time < At(24, 0, 0); time += 5s) {
        add(time, 5);
        if (c.spike > time && c.spike < time + 5s) add(c.spike, 60);
    }
    WriteSensor(kDay, lines);

    const auto columns = Columns(c.from, c.to, c.columns);
    ASSERT_EQ(columns.size(), std::size_t(c.columns));
    EXPECT_EQ(RowsOf(columns), inPeriod);
    const auto at = static_cast<std::size_t>(MillisOf(c.spike) - MillisOf(c.from)) * c.columns /
                    static_cast<std::size_t>(MillisOf(c.to) - MillisOf(c.from));
    EXPECT_EQ(columns[at].max, 60) << "column " << at;
    EXPECT_EQ(columns[at].threshold2, 40);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i != at) {
            EXPECT_LE(columns[i].max, 5) << "column " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Peaks, ::testing::ValuesIn(kPeaks), kCaseName);

// The local clock went back an hour at 03:00 (+03:00 to +02:00): a day's file holds
// 02:10 after 02:50, and each reading stands at its instant.
TEST_F(TrendFolder, ADayFileAcrossAChangeOfOffsetStandsInTime) {
    WriteSensor("2026-10-25",
                {"2026-10-25T00:30:00.000+03:00,20,40,1,0,0,0,0\n", "2026-10-25T02:50:00.000+03:00,20,40,2,0,0,0,0\n",
                 "2026-10-25T02:10:00.000+02:00,20,40,3,0,0,0,0\n", "2026-10-25T02:40:00.000+02:00,20,40,4,0,0,0,0\n"});
    // From 21:00 UTC of the day before, a minute a column.
    const auto from = sys_days(2026y / 10 / 24) + 21h;
    for (const int columns : {240, 2400}) {  // from the summary, from the rows
        const auto read = Columns(from, from + 4h, columns);
        ASSERT_EQ(read.size(), std::size_t(columns));
        std::vector<std::pair<int, float>> seen;  // minute from `from`, value
        for (std::size_t i = 0; i < read.size(); ++i)
            if (read[i].rows) seen.emplace_back(int(i) * 240 / columns, read[i].last);
        EXPECT_THAT(seen,
                    ElementsAre(std::pair(30, 1.f), std::pair(170, 2.f), std::pair(190, 3.f), std::pair(220, 4.f)))
            << columns << " columns";
    }
}

TEST_F(TrendFolder, ATornLastLineWaitsUntilItIsWhole) {
    const auto file = WriteSensor(kDay, {SensorLine(At(10, 0, 0), 1), SensorLine(At(10, 0, 5), 2)});
    const std::string third = SensorLine(At(10, 0, 10), 30);
    Append(file, third.substr(0, 20));
    const auto first = Read(At(10, 0, 0), At(10, 1, 0), 60, {kSensor});
    ASSERT_TRUE(first);
    EXPECT_EQ(RowsOf(first->series[0].columns), 2u);
    EXPECT_EQ(first->files.Damaged(), 0u);

    Append(file, third.substr(20) + SensorLine(At(10, 0, 15), 4));
    const auto second = Read(At(10, 0, 0), At(10, 1, 0), 60, {kSensor}, &first->files);
    ASSERT_TRUE(second);
    EXPECT_EQ(RowsOf(second->series[0].columns), 4u);
    EXPECT_EQ(second->series[0].columns[10].max, 30);
    EXPECT_EQ(second->files.Damaged(), 0u);
}

TEST_F(TrendFolder, DamagedLinesAreSkippedAndCounted) {
    WriteSensor(kDay, {SensorLine(At(10, 0, 0), 1), "###\n", "2026-12-15T10:00:02.000+03:00,20,40,x,0,0,0,0\n",
                       SensorLine(At(10, 0, 5), 2), "\n", SensorLine(At(10, 0, 9), 3)});
    for (const int columns : {1, 6000}) {
        const auto view = Read(At(10, 0, 0), At(11, 0, 0), columns, {kSensor});
        ASSERT_TRUE(view);
        EXPECT_EQ(RowsOf(view->series[0].columns), 3u);
        EXPECT_EQ(view->files.Damaged(), 3u);
    }
}

// What was read is taken over: the rows appended since are read, the rest is not (here
// its first row was spoilt in place after the first read, which a read anew would see).
TEST_F(TrendFolder, AppendedRowsAppearOnTheNextRead) {
    std::vector<std::string> lines;
    for (int i = 0; i < 100; ++i) lines.push_back(SensorLine(At(10, 0, 0) + i * 5s, 1));
    const auto file = WriteSensor(kDay, lines);
    // A quarter of an hour a column: all from the summary.
    const auto first = Read(At(0, 0, 0), At(24, 0, 0), 96, {kSensor});
    ASSERT_TRUE(first);
    EXPECT_EQ(RowsOf(first->series[0].columns), 100u);

    {
        std::fstream spoil(file, std::ios::binary | std::ios::in | std::ios::out);
        spoil.seekp(static_cast<std::streamoff>(std::string(csv::text::kByteOrderMark).size() +
                                                readings::rows::SensorHeader().size()));
        spoil << std::string(lines[0].size() - 1, 'x');
    }
    std::string more;
    for (int i = 100; i < 110; ++i) more += SensorLine(At(10, 0, 0) + i * 5s, 9);
    Append(file, more);

    const auto next = Read(At(0, 0, 0), At(24, 0, 0), 96, {kSensor}, &first->files);
    ASSERT_TRUE(next);
    EXPECT_EQ(RowsOf(next->series[0].columns), 110u);
    EXPECT_EQ(next->files.Damaged(), 0u);
    // The last minute, finer than a minute a column: read from the rows appended.
    const auto fine = Read(At(10, 9, 0), At(10, 10, 0), 600, {kSensor}, &next->files);
    ASSERT_TRUE(fine);
    EXPECT_EQ(RowsOf(fine->series[0].columns), 2u);
    EXPECT_EQ(fine->series[0].columns.back().rows, 0u);

    const auto anew = Read(At(0, 0, 0), At(24, 0, 0), 96, {kSensor});
    ASSERT_TRUE(anew);
    EXPECT_EQ(anew->files.Damaged(), 1u);
}

// A console's log writing on its own thread while the trend reads on: every row is seen
// once, whole, whatever moment each read caught the file at.
TEST_F(TrendFolder, ReadsWhileAConsoleWritesSeeEveryRowOnce) {
    constexpr int kRows = 3000;
    readings::ReadingsLog log;
    ASSERT_EQ(log.Start(folder, "kalvio-sensor", readings::rows::SensorHeader(), kDay, {}), 0);
    std::optional<trends::TrendView> view;
    for (int i = 0; i < kRows; i += 10) {
        std::vector<std::string> lines;
        for (int j = i; j < i + 10; ++j) lines.push_back(SensorLine(At(10, 0, 0) + j * 1s, float(j % 50)));
        ASSERT_TRUE(log.Add(kDay, std::move(lines)));
        view = Read(At(0, 0, 0), At(24, 0, 0), 1597, {kSensor}, view ? &view->files : nullptr);
        ASSERT_TRUE(view);
    }
    ASSERT_TRUE(log.Stop());
    view = Read(At(0, 0, 0), At(24, 0, 0), 1597, {kSensor}, &view->files);
    ASSERT_TRUE(view);
    EXPECT_EQ(RowsOf(view->series[0].columns), std::uint32_t(kRows));
    EXPECT_EQ(view->files.Damaged(), 0u);
}

TEST_F(TrendFolder, StoppedMidReadGivesNothing) {
    std::string text;
    for (int i = 0; i < 60000; ++i) text += SensorLine(At(0, 0, 0) + i * 1s, 1);
    WriteSensor(kDay, {text});
    std::atomic<bool> run{true};
    std::vector<int> told;
    const auto progress = [&](int percent) {
        told.push_back(percent);
        if (percent > 0 && percent < 100) run = false;
    };
    EXPECT_FALSE(
        trends::Read({folder, MillisOf(At(0, 0, 0)), MillisOf(At(24, 0, 0)), 100, {kSensor}}, nullptr, run, progress));
    ASSERT_FALSE(told.empty());
    EXPECT_LT(told.back(), 100);

    run = true;
    told.clear();
    const auto whole = trends::Read({folder, MillisOf(At(0, 0, 0)), MillisOf(At(24, 0, 0)), 100, {kSensor}}, nullptr,
                                    run, [&](int percent) { told.push_back(percent); });
    ASSERT_TRUE(whole);
    EXPECT_EQ(RowsOf(whole->series[0].columns), 60000u);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_EQ(told.back(), 100);
}

// The indicator console's rows: a series per cell asked for, a gap where the link was lost.
TEST_F(TrendFolder, EachIndicatorUnitIsASeriesWithItsGaps) {
    std::vector<std::string> lines;
    for (int minute = 0; minute < 10; ++minute) {
        lines.push_back(IndicatorLine(At(10, minute, 0), 1, 11, float(minute)));
        lines.push_back(IndicatorLine(At(10, minute, 0), 2, 12, 50, minute >= 3 && minute <= 5));
    }
    Write("kalvio-indicator", kDay, readings::rows::IndicatorHeader(), lines);
    const UnitKey one{"kalvio-indicator", 1, 11}, two{"kalvio-indicator", 2, 12};
    const auto view = Read(At(10, 0, 0), At(10, 10, 0), 10, {two, one});
    ASSERT_TRUE(view);
    ASSERT_EQ(view->series.size(), 2u);
    EXPECT_EQ(view->series[0].unit, two);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(view->series[0].columns[i].rows, i >= 3 && i <= 5 ? 0u : 1u) << i;
        EXPECT_EQ(view->series[1].columns[i].last, float(i)) << i;
    }
}

TEST_F(TrendFolder, ExportHoldsADrawnColumnARow) {
    WriteSensor(kDay, {SensorLine(At(10, 0, 0), 1.5f), SensorLine(At(10, 0, 1), 7), SensorLine(At(10, 5, 0), 2)});
    const auto view = Read(At(10, 0, 0), At(10, 10, 0), 10, {kSensor});
    ASSERT_TRUE(view);
    const std::string text = trends::ExportText(view->series);
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    EXPECT_THAT(lines, ElementsAre(::testing::StartsWith(std::string(csv::text::kByteOrderMark) + "Время,"),
                                   "2026-12-15T10:00:01.000+03:00,kalvio-sensor,0,0,2,1.5,7,7,20,40",
                                   "2026-12-15T10:05:00.000+03:00,kalvio-sensor,0,0,1,2,2,2,20,40"));
}

}  // namespace
}  // namespace kalvio::test
