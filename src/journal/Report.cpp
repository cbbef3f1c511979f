#include "journal/Report.h"

#include <algorithm>

#include "csv/CsvText.h"
#include "journal/EntryText.h"
#include "journal/HtmlText.h"

namespace kalvio::journal {

using html_text::Escaped;

namespace {

std::string ValuesCell(const std::vector<Value>& values) {
    std::string cell;
    for (const auto& value : values) {
        if (!cell.empty()) cell += "<br>";
        cell += Escaped(entry_text::ValueText(value));
    }
    return "<td>" + cell + "</td>";
}

}  // namespace

bool InScope(std::string_view time, std::string_view unit, const ReportScope& scope) {
    return (scope.unit.empty() || unit == scope.unit) && csv::text::DayWithin(time, scope.from, scope.to);
}

std::vector<Entry> Selected(const std::vector<Entry>& entries, const ReportScope& scope) {
    std::vector<Entry> selected;
    for (const auto& entry : entries)
        if (InScope(entry.time, entry.unit, scope)) selected.push_back(entry);
    // Times carry the same offset within a zone, so their text sorts as they follow.
    std::stable_sort(selected.begin(), selected.end(), [](const Entry& a, const Entry& b) { return a.time > b.time; });
    return selected;
}

std::string ReportHtml(const std::vector<Entry>& entries, const ReportScope& scope) {
    const std::string period = (scope.from.empty() ? "…" : scope.from) + " — " + (scope.to.empty() ? "…" : scope.to);
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\"><title>Журнал работ</title></head><body>\n"
        "<h1>Журнал работ</h1>\n<p>Kalvio " +
        Escaped(scope.toolVersion) + "</p>\n<p>Устройство: " + Escaped(scope.unit) +
        "</p>\n<p>Период: " + Escaped(period) +
        "</p>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" "
        "width=\"100%\">\n<tr><th>Время</th><th>Подключение</th><th>Процедура</th><th>До</th>"
        "<th>После</th><th>Итог</th></tr>\n";
    for (const auto& entry : Selected(entries, scope)) {
        const std::string outcome = Escaped(entry_text::OutcomeAndWhy(entry));
        html += "<tr><td>" + Escaped(entry.time) + "</td><td>" + Escaped(entry.via) + "</td><td>" +
                Escaped(entry.procedure) + "</td>" + ValuesCell(entry.before) + ValuesCell(entry.after) + "<td>" +
                outcome + "</td></tr>\n";
    }
    html += "</table>\n<p>Инженер: ____________________ (подпись)</p>\n</body></html>\n";
    return html;
}

}  // namespace kalvio::journal
