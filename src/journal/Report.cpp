#include "journal/Report.h"

#include <algorithm>

#include "csv/CsvText.h"
#include "journal/EntryText.h"
#include "journal/HtmlText.h"
#include "journal/Recorder.h"
#include "language/Language.h"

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

// "YYYY-MM-DD..." as the engineer reads a day: 15.12.2026; an empty end stays open.
std::string LocalDayOf(const std::string& day) {
    if (day.size() < 10) return "…";
    return day.substr(8, 2) + "." + day.substr(5, 2) + "." + day.substr(0, 4);
}

}  // namespace

// The offset is the zone's own.
std::string LocalTimeOf(const std::string& stamp) { return LocalDayOf(stamp) + " " + stamp.substr(11, 8); }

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
    const std::string period = LocalDayOf(scope.from) + " — " + LocalDayOf(scope.to);
    using language::Tr;
    // A report is read by people: it speaks the tool's language, as its windows do.
    std::string html =
        Tr("<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\"><title>Журнал работ</title></head><body>\n"
           "<h1>Журнал работ</h1>\n<p>Kalvio ") +
        Escaped(scope.toolVersion) + Tr("</p>\n<p>Устройство: ") + Escaped(ShownUnitName(scope.unit)) +
        Tr("</p>\n<p>Период: ") + Escaped(period) +
        Tr("</p>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" "
           "width=\"100%\">\n<tr><th>Время</th><th>Подключение</th><th>Процедура</th><th>До</th>"
           "<th>После</th><th>Итог</th><th>Исполнитель</th></tr>\n");
    // Printed in the order the work was done.
    const std::vector<Entry> selected = Selected(entries, scope);
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        const Entry& entry = *it;
        const std::string outcome = Escaped(entry_text::OutcomeAndWhy(entry));
        html += "<tr><td>" + Escaped(LocalTimeOf(entry.time)) + "</td><td>" + Escaped(entry.via) + "</td><td>" +
                Escaped(Tr(entry.procedure)) + "</td>" + ValuesCell(entry.before) + ValuesCell(entry.after) + "<td>" +
                outcome + "</td><td>" + Escaped(entry.engineer) + "</td></tr>\n";
    }
    html += Tr("</table>\n<p>Инженер: ____________________ (подпись)</p>\n</body></html>\n");
    return html;
}

}  // namespace kalvio::journal
