#include "readings/ReadingRows.h"

#include "model/Decode.h"
#include "csv/CsvText.h"

namespace kalvio::readings::rows {

using csv::text::Number;
using csv::text::Row;
using std::to_string;

std::string SensorHeader() {
    return Row({"Время", "Порог 1 (% НКПР)", "Порог 2 (% НКПР)", "Концентрация (% НКПР)", "Код АЦП (1 канал)",
                "Код АЦП (2 канал)", "Код ЦАП", "Слово состояния"});
}

std::string SensorRow(std::chrono::system_clock::time_point time, const model::PollSnapshot& s) {
    return Row({csv::text::TimeStamp(time), to_string(s.threshold1), to_string(s.threshold2), Number(s.concentration),
                to_string(s.adcCode1), to_string(s.adcCode2), to_string(s.dacCode), to_string(s.stateWord)});
}

std::string IndicatorHeader() {
    return Row({"Время", "Ячейка", "БС №", "Нет связи", "Порог 1 (% НКПР)", "Порог 2 (% НКПР)", "Концентрация (% НКПР)",
                "Слово состояния"});
}

std::vector<std::string> IndicatorRows(std::chrono::system_clock::time_point time,
                                       const std::vector<CellReading>& cells) {
    const std::string stamp = csv::text::TimeStamp(time);
    std::vector<std::string> lines;
    lines.reserve(cells.size());
    for (const CellReading& c : cells) {
        const model::LiveRecord& r = c.record;
        lines.push_back(
            Row({stamp, to_string(c.cell + 1), to_string(c.unitId), to_string(r.linkLost), to_string(r.threshold1),
                 to_string(r.threshold2), Number(model::Concentration(r.concentration)), to_string(r.stateWord)}));
    }
    return lines;
}

}  // namespace kalvio::readings::rows
