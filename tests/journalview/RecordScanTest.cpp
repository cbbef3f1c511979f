// The record as the window reads it: the same entries in the same order as the record's
// own reader and filter give, months taken over from the last read only while their
// files are unchanged, and a read that stops when asked.
#include <atomic>

#include "JournalWindowFixture.h"
#include "journal/CalibrationDue.h"
#include "journal/RecordScan.h"

namespace kalvio::test {
namespace {

using ::testing::ElementsAre;

class RecordScanTest : public ::testing::Test, protected ReadingsFolder {
protected:
    std::optional<journal::ScannedRecord> Scan(const journal::ScannedRecord* previous = nullptr) {
        return journal::Scan(record, previous, run, nullptr);
    }
    static std::vector<journal::Entry> EntriesOf(const journal::ScannedRecord& scanned,
                                                 const std::vector<std::uint32_t>& indexes) {
        std::vector<journal::Entry> entries;
        for (const std::uint32_t i : indexes) entries.push_back(scanned.At(i));
        return entries;
    }

    journal::Journal record{folder};
    std::atomic<bool> run{true};
};

TEST_F(RecordScanTest, ChoosesAndOrdersAsTheRecordsOwnFilter) {
    std::vector<journal::Entry> written = SampleRecord();
    // Equal times keep the order written; a unit named with a comma is quoted in the file.
    written.push_back(Change("2026-12-01T09:00:00.000+03:00", "адрес 7, ID 3", "71"));
    written.push_back(Change("2026-12-01T09:00:00.000+03:00", "адрес 6", "62"));
    WriteRecord(record, written);
    AppendDamagedLine(record, "2026-12");
    const auto scanned = Scan();
    ASSERT_TRUE(scanned);
    EXPECT_EQ(scanned->Size(), written.size());
    EXPECT_EQ(scanned->Damaged(), 1u);
    const std::vector<journal::Entry> all = record.Read();
    const journal::ReportScope scopes[] = {
        {},
        {"", "адрес 5", "", ""},
        {"", "", "2026-12-01", "2026-12-01"},
        {"", "адрес 7, ID 3", "2026-11-30", ""},
        {"", "адрес 6", "2026-12-02", ""},
    };
    for (const journal::ReportScope& scope : scopes)
        EXPECT_EQ(EntriesOf(*scanned, scanned->Selected(scope)), journal::Selected(all, scope))
            << scope.unit << " " << scope.from << ".." << scope.to;
    EXPECT_THAT(scanned->UnitsNewestFirst(), ElementsAre("адрес 5", "адрес 6", "адрес 7, ID 3"));
}

// A calibration of `unit` on `via` that left `left` as its day, found `found` there before.
journal::Entry Calibration(const std::string& time, const std::string& unit, const std::string& via,
                           const std::string& found, const std::string& left,
                           journal::Outcome outcome = journal::Outcome::Confirmed) {
    return {time,
            unit,
            via,
            "Калибровка АЦП",
            {{journal::kCalibrationDayName, found}},
            {{"Точек", "1"}, {journal::kCalibrationDayName, left}},
            outcome,
            ""};
}

TEST_F(RecordScanTest, KnowsEachUnitsLastCalibrationDayAndItsLine) {
    WriteRecord(
        record,
        {Calibration("2026-12-02T10:00:00.000+03:00", "адрес 5", "/dev/ttyUSB0, 9600", "2026-01-10", "2026-12-02"),
         // Written later by another console, but made earlier: the newer one stands.
         Calibration("2026-11-20T10:00:00.000+03:00", "адрес 5", "/dev/ttyUSB1, 19200", "2025-11-01", "2026-11-20"),
         // Refused: what the unit held as found stands.
         Calibration("2026-12-03T10:00:00.000+03:00", "адрес 6", "/dev/ttyUSB0, 9600", "2026-03-04", "2026-12-03",
                     journal::Outcome::Refused),
         // A change of thresholds says nothing of the calibration.
         Change("2026-12-04T10:00:00.000+03:00", "адрес 6", "40"),
         Calibration("2026-12-05T10:00:00.000+03:00", "адрес 7", "/dev/ttyUSB0, 9600", "0-0-0", "нет"),
         Change("2026-12-06T10:00:00.000+03:00", "адрес 8", "80")});
    const auto scanned = Scan();
    ASSERT_TRUE(scanned);
    const auto last = scanned->LastCalibrations();
    ASSERT_EQ(last.size(), 2u) << "no day for a unit whose entries hold none";
    EXPECT_EQ(last.at("адрес 5").day, (platform::CalendarDate{2026, 12, 2}));
    EXPECT_EQ(last.at("адрес 5").line, "/dev/ttyUSB0");
    EXPECT_EQ(last.at("адрес 6").day, (platform::CalendarDate{2026, 3, 4}));
}

TEST_F(RecordScanTest, AVisitIsTheChosenUnitOnItsLineThatDayOldestFirst) {
    WriteRecord(record, {Change("2026-12-01T12:00:00.000+03:00", "адрес 5", "2"),
                         Change("2026-12-01T08:00:00.000+03:00", "адрес 5", "1"),
                         Change("2026-12-01T09:00:00.000+03:00", "адрес 6", "61"),
                         Change("2026-12-02T08:00:00.000+03:00", "адрес 5", "3")});
    const auto scanned = Scan();
    ASSERT_TRUE(scanned);
    std::vector<std::string> set;
    for (const journal::Entry& e : scanned->VisitOf(0)) set.push_back(e.after.at(0).value);
    EXPECT_THAT(set, ElementsAre("1", "2"));
}

TEST_F(RecordScanTest, ReadsAgainOnlyTheMonthsWhoseFilesChanged) {
    WriteRecord(record, SampleRecord());
    const auto first = Scan();
    ASSERT_TRUE(first);
    const std::string_view novemberLine = first->LineOf(0);
    // Another console records a late November change and a December one.
    WriteRecord(record, {Change("2026-11-30T23:59:59.500+03:00", "адрес 8", "81"),
                         Change("2026-12-16T10:00:00.000+03:00", "адрес 5", "14")});
    const auto second = Scan(&*first);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Size(), 6u);
    EXPECT_EQ(second->At(1).after, (std::vector<journal::Value>{{"Порог 1", "81"}}));
    EXPECT_EQ(second->At(5).after, (std::vector<journal::Value>{{"Порог 1", "14"}}));
    EXPECT_EQ(second->LineOf(0), novemberLine);
    // Nothing changed since: every month is the one read before, the same text.
    const auto third = Scan(&*second);
    ASSERT_TRUE(third);
    for (std::size_t i = 0; i < third->Size(); ++i) EXPECT_EQ(third->LineOf(i).data(), second->LineOf(i).data()) << i;
    EXPECT_NE(second->LineOf(2).data(), first->LineOf(1).data()) << "December was not read again";
}

TEST_F(RecordScanTest, TellsHowFarItGotAndStopsWhenAsked) {
    WriteDecember(record, 3000);
    std::vector<int> told;
    const auto whole = journal::Scan(record, nullptr, run, [&told](int percent) { told.push_back(percent); });
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->Size(), 3000u);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), 100);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    run = false;
    EXPECT_FALSE(journal::Scan(record, nullptr, run, nullptr));
}

}  // namespace
}  // namespace kalvio::test
