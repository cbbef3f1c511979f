/*
 * Lets trend tests write readings files and read them back as trends. Lines and headers come from
 * the readings code's own row functions, so the files have the format that code writes, and a test
 * can replace a file, add to it or leave it with a torn line. Read passes the folder and period to
 * the trend reader, Columns narrows that to one unit's series, and RowsOf adds up the readings in
 * it.
 */
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ReadingsFolder.h"
#include "csv/CsvText.h"
#include "readings/ReadingRows.h"
#include "trends/TrendRead.h"

namespace kalvio::test {

using Clock = std::chrono::system_clock;

inline trends::Millis MillisOf(Clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

// Only the concentration and thresholds are set; the other fields keep the snapshot's defaults.
inline std::string SensorLine(Clock::time_point time, float concentration, int threshold1 = 20, int threshold2 = 40) {
    model::PollSnapshot s;
    s.threshold1 = threshold1;
    s.threshold2 = threshold2;
    s.concentration = concentration;
    return readings::rows::SensorRow(time, s);
}

inline std::string IndicatorLine(Clock::time_point time, int cell, int unitId, float concentration, bool lost = false) {
    // Cells count from 1 here but from 0 in CellReading: cell 3 is stored as 2.
    readings::rows::CellReading c{cell - 1, unitId, {}};
    c.record.threshold1 = 20;
    c.record.threshold2 = 40;
    // Stored in hundredths, rounded by the added half: 0.126 gives 12.6, then 13.1, and is kept as
    // 13. The value must lie from 0 to 655.35 to fit 16 bits.
    c.record.concentration = static_cast<std::uint16_t>(concentration * 100 + 0.5f);
    c.record.linkLost = lost;
    return readings::rows::IndicatorRows(time, {c}).front();
}

// A folder of readings files as the consoles leave them (UTC+3), and reads of it.
class TrendFolder : public ::testing::Test, protected ReadingsFolder {
protected:
    // `lines` after the byte-order mark and `header`, in the file of `stem` and `day`.
    std::filesystem::path Write(const std::string& stem, const std::string& day, const std::string& header,
                                const std::vector<std::string>& lines, std::ios::openmode mode = std::ios::trunc) {
        // Stem "kalvio-sensor" and day "2026-12-15" give "kalvio-sensor-2026-12-15.csv". By
        // default a second write of the same stem and day replaces the first.
        const auto path = folder / (stem + "-" + day + ".csv");
        std::ofstream out(path, std::ios::binary | std::ios::out | mode);
        // When appending, the file is taken to have its mark and header already.
        if (mode != std::ios::app) out << csv::text::kByteOrderMark << header;
        for (const std::string& line : lines) out << line;
        return path;
    }
    std::filesystem::path WriteSensor(const std::string& day, const std::vector<std::string>& lines,
                                      const std::string& stem = "kalvio-sensor") {
        return Write(stem, day, readings::rows::SensorHeader(), lines);
    }
    // Writes the text as it is, so a test can leave half a line. The stream is a temporary that
    // closes at the end of the statement, so the text is in the file before the next read.
    static void Append(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::app) << text;
    }

    // The run flag stays true, so the read is not stopped midway. Passing the files of an earlier
    // view as `previous` lets the reader take over what it already read.
    std::optional<trends::TrendView> Read(Clock::time_point from, Clock::time_point to, int columns,
                                          std::vector<trends::UnitKey> units,
                                          const trends::TrendFiles* previous = nullptr) {
        const std::atomic<bool> run{true};
        return trends::Read({folder, MillisOf(from), MillisOf(to), columns, std::move(units)}, previous, run, {});
    }
    // The one series of a read of one unit.
    std::vector<trends::Column> Columns(Clock::time_point from, Clock::time_point to, int columns,
                                        const trends::UnitKey& unit = {"kalvio-sensor", 0, 0}) {
        auto view = Read(from, to, columns, {unit});
        if (!view || view->series.size() != 1) {
            // ASSERT macros cannot be used in a function that returns a value, so the failure is
            // recorded and an empty list returned; callers check the size before they index it.
            ADD_FAILURE() << "no series";
            return {};
        }
        return view->series.front().columns;
    }
};

// Every reading the columns fold.
inline std::uint32_t RowsOf(const std::vector<trends::Column>& columns) {
    std::uint32_t rows = 0;
    for (const auto& c : columns) rows += c.rows;
    return rows;
}

}  // namespace kalvio::test
