/*
 * Builds the header and the rows of the sensor and indicator readings files from two column
 * tables. A table pairs each column's title with a function that takes its text out of a reading;
 * HeaderOf walks the titles and RowOf the functions, in the same order. The time is not in the
 * tables: both walkers put it first, so a line has one field more than its table has entries.
 * Nothing is kept between calls.
 */
#include "readings/ReadingRows.h"

#include <span>

#include "model/Decode.h"
#include "csv/CsvText.h"

namespace kalvio::readings::rows {

using csv::text::Number;
using csv::text::Row;
using std::to_string;

namespace {

// One column of a readings file: its header and its text for one reading. Each file's
// columns are listed once, so its header and its rows cannot drift apart.
template <class Reading>
struct Column {
    const char* header;
    // A plain function pointer is enough because the lambdas in the tables capture nothing; one
    // that captured could not be stored here.
    std::string (*text)(const Reading&);
};

// Every row starts with the time of its poll.
constexpr const char* kTimeHeader = "Время";

// The order of the entries is the order of the columns in the file. A new entry here reaches the
// header and the rows with no other change.
const Column<model::PollSnapshot> kSensorColumns[] = {
    {"Порог 1 (% НКПР)", [](const model::PollSnapshot& s) { return to_string(s.threshold1); }},
    {"Порог 2 (% НКПР)", [](const model::PollSnapshot& s) { return to_string(s.threshold2); }},
    {"Концентрация (% НКПР)", [](const model::PollSnapshot& s) { return Number(s.concentration); }},
    {"Код АЦП (1 канал)", [](const model::PollSnapshot& s) { return to_string(s.adcCode1); }},
    {"Код АЦП (2 канал)", [](const model::PollSnapshot& s) { return to_string(s.adcCode2); }},
    {"Код ЦАП", [](const model::PollSnapshot& s) { return to_string(s.dacCode); }},
    {"Слово состояния", [](const model::PollSnapshot& s) { return to_string(s.stateWord); }},
};

// Cells are numbered from 1 as the panel shows them.
const Column<CellReading> kIndicatorColumns[] = {
    {"Ячейка", [](const CellReading& c) { return to_string(c.cell + 1); }},
    {"БС №", [](const CellReading& c) { return to_string(c.unitId); }},
    {"Нет связи", [](const CellReading& c) { return to_string(c.record.linkLost); }},
    {"Порог 1 (% НКПР)", [](const CellReading& c) { return to_string(c.record.threshold1); }},
    {"Порог 2 (% НКПР)", [](const CellReading& c) { return to_string(c.record.threshold2); }},
    {"Концентрация (% НКПР)",
     [](const CellReading& c) { return Number(model::Concentration(c.record.concentration)); }},
    {"Слово состояния", [](const CellReading& c) { return to_string(c.record.stateWord); }},
};

template <class Reading>
std::string HeaderOf(std::span<const Column<Reading>> columns) {
    // Starts with the time's title, matching the stamp that RowOf puts first. With seven columns
    // in the table the line gets eight fields.
    std::vector<std::string> fields{kTimeHeader};
    for (const Column<Reading>& column : columns) fields.emplace_back(column.header);
    return Row(fields);
}

template <class Reading>
std::string RowOf(std::span<const Column<Reading>> columns, const std::string& stamp, const Reading& reading) {
    std::vector<std::string> fields{stamp};
    for (const Column<Reading>& column : columns) fields.push_back(column.text(reading));
    return Row(fields);
}

}  // namespace

// The reading type is spelled out because it cannot be deduced from an array that still has to be
// converted to a span.
std::string SensorHeader() { return HeaderOf<model::PollSnapshot>(kSensorColumns); }

std::string SensorRow(std::chrono::system_clock::time_point time, const model::PollSnapshot& s) {
    return RowOf<model::PollSnapshot>(kSensorColumns, csv::text::TimeStamp(time), s);
}

std::string IndicatorHeader() { return HeaderOf<CellReading>(kIndicatorColumns); }

std::vector<std::string> IndicatorRows(std::chrono::system_clock::time_point time,
                                       const std::vector<CellReading>& cells) {
    // Formatted once for the whole cycle, so its rows carry the same text and can be grouped by
    // it. No cells give no lines.
    const std::string stamp = csv::text::TimeStamp(time);
    std::vector<std::string> lines;
    lines.reserve(cells.size());
    for (const CellReading& c : cells) lines.push_back(RowOf<CellReading>(kIndicatorColumns, stamp, c));
    return lines;
}

}  // namespace kalvio::readings::rows
