/*
 * Writes the drawn series out as CSV text, unit by unit in the order given, each value turned to
 * text before Row joins them.
 */
#include "trends/TrendExport.h"

#include <chrono>

#include "csv/CsvText.h"

namespace kalvio::trends {

using csv::text::Number;
using csv::text::Row;
using std::to_string;

std::string ExportText(const std::vector<Series>& series) {
    std::string text = csv::text::kByteOrderMark;
    text += Row({"Время", "Файл", "Ячейка", "БС №", "Показаний", "Минимум (% НКПР)", "Максимум (% НКПР)",
                 "Концентрация (% НКПР)", "Порог 1 (% НКПР)", "Порог 2 (% НКПР)"});
    for (const Series& s : series)
        for (const Column& c : s.columns) {
            // An empty column holds only zeros, which would read as a measured concentration of 0.
            if (c.rows == 0) continue;
            // Both count from the same epoch, so no offset is applied here.
            const std::chrono::system_clock::time_point at{std::chrono::milliseconds(c.lastTime)};
            text += Row({csv::text::TimeStamp(at), s.unit.stem, to_string(s.unit.cell), to_string(s.unit.unitId),
                         to_string(c.rows), Number(c.min), Number(c.max), Number(c.last), Number(c.threshold1),
                         Number(c.threshold2)});
        }
    return text;
}

}  // namespace kalvio::trends
