#pragma once
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ConsoleFixture.h"
#include "ReadingsFolder.h"
#include "journal/EntryText.h"
#include "journal/Journal.h"
#include "journalview/JournalDlg.h"
#include "resources/ids/ServiceJournalIds.h"

namespace kalvio::test {

// One change to a unit: `after` tells entries apart.
inline journal::Entry Change(const std::string& time, const std::string& unit, const std::string& after,
                             journal::Outcome outcome = journal::Outcome::Confirmed, const std::string& why = {}) {
    return {time,    unit, "/dev/ttyUSB0, 9600", "Установка порогов", {{"Порог 1", "10"}}, {{"Порог 1", after}},
            outcome, why};
}

// Two units over two months, written out of time order as two consoles might.
inline const std::vector<journal::Entry>& SampleRecord() {
    static const std::vector<journal::Entry> record = {
        Change("2026-11-30T23:59:59.000+03:00", "адрес 5", "11"),
        Change("2026-12-01T09:00:00.000+03:00", "адрес 6", "61"),
        Change("2026-12-01T08:00:00.000+03:00", "адрес 5", "12"),
        Change("2026-12-15T15:07:53.120+03:00", "адрес 5", "13", journal::Outcome::Refused,
               "Прибор не подтвердил запись"),
    };
    return record;
}

inline void WriteRecord(const journal::Journal& record, const std::vector<journal::Entry>& entries) {
    for (const journal::Entry& entry : entries) ASSERT_EQ(record.Append(entry), 0);
}

// `count` changes to five units over December 2026, oldest first, written to the month's
// file in one go (an append apiece would wait for the disk each time). The i-th one sets
// "Порог 1" to i.
inline void WriteDecember(const journal::Journal& record, int count) {
    std::filesystem::create_directories(record.Folder());
    std::ofstream out(record.FileOf("2026-12"), std::ios::binary);
    out << journal::entry_text::Header();
    for (int i = 0; i < count; ++i) {
        const int minute = i * (31 * 24 * 60 - 1) / std::max(count, 1);
        char time[64];
        std::snprintf(time, sizeof time, "2026-12-%02dT%02d:%02d:00.000+03:00", 1 + minute / (24 * 60),
                      minute / 60 % 24, minute % 60);
        out << journal::entry_text::Line(Change(time, "адрес " + std::to_string(1 + i % 5), std::to_string(i)));
    }
}

// A line no writer makes: too few fields.
inline void AppendDamagedLine(const journal::Journal& record, const std::string& month) {
    std::ofstream(record.FileOf(month), std::ios::app) << "2026-12-02T10:00:00.000+03:00,адрес 5,\"torn\n";
}

// The window's rows, one text per row: time, unit and the value set.
inline std::vector<std::string> Rows(const ui::Dialog& d) {
    namespace id = ids::service_journal;
    std::vector<std::string> rows;
    for (int r = 0; r < d.RowCount(id::kList); ++r)
        rows.push_back(d.Cell(id::kList, r, 0) + " " + d.Cell(id::kList, r, 1) + " " + d.Cell(id::kList, r, 5));
    return rows;
}

}  // namespace kalvio::test
