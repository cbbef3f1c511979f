/*
 * Builds the calibration certificate for one unit and one day as a complete HTML page. VisitOf
 * selects and sorts the entries, and CertificateHtml relies on that order, because later entries
 * override the engineer, tag and calibration day of earlier ones. Procedures become table rows
 * holding values as found and as left, while the bump test is summed up in a sentence built
 * elsewhere.
 */
#include "journal/Certificate.h"

#include <algorithm>
#include <optional>

#include "journal/BumpEntry.h"
#include "journal/CalibrationDue.h"
#include "journal/EntryText.h"
#include "journal/HtmlText.h"
#include "journal/Recorder.h"

namespace kalvio::journal {

using html_text::Escaped;

namespace {

// The date is cut from the stamp as text, so days are compared as they were written, with no
// conversion between offsets.
std::string DayOf(const std::string& time) { return time.substr(0, 10); }

std::string KindOf(const std::string& unit) {
    // This test must stay ahead of the prefix test: a sensor unit reached through an indicator
    // unit may have a name that also begins with "БИ".
    if (unit.find(kThrough) != std::string::npos) return "блок сенсора (БС) за блоком индикации";
    if (unit.rfind("БИ", 0) == 0) return "блок индикации (БИ)";
    return "блок сенсора (БС)";
}

// The first match wins when a name occurs twice. The dash for a missing name is also what
// StoredDay refuses, so looking up a calibration day in an entry without one gives no day.
std::string ValueOf(const std::vector<Value>& values, const std::string& name) {
    for (const Value& v : values)
        if (v.name == name) return v.value;
    return "—";
}

// One row per value the procedure set, what it was beside what it became.
std::string ProcedureRows(const Entry& entry) {
    std::string rows = "<tr><th colspan=\"3\" align=\"left\">" + Escaped(entry.procedure) + " (" +
                       Escaped(entry.time.substr(11, 5)) + "), " + Escaped(entry_text::OutcomeAndWhy(entry)) +
                       "</th></tr>\n";
    // The rows follow `after`: a value held only in `before` gets no row, and one that was set
    // without being read first shows a dash as found.
    for (const Value& left : entry.after)
        rows += "<tr><td>" + Escaped(left.name) + "</td><td>" + Escaped(ValueOf(entry.before, left.name)) +
                "</td><td>" + Escaped(left.value) + "</td></tr>\n";
    for (const Value& gas : entry.gas)
        rows += "<tr><td>Поверочная смесь: " + Escaped(gas.name) + "</td><td colspan=\"2\">" + Escaped(gas.value) +
                "</td></tr>\n";
    return rows;
}

}  // namespace

std::vector<Entry> VisitOf(const std::vector<Entry>& entries, const Entry& chosen) {
    std::vector<Entry> visit;
    // The link has to match as well as the unit's name, so "адрес 5" reached over two ports makes
    // two visits.
    for (const Entry& e : entries)
        if (e.unit == chosen.unit && e.via == chosen.via && DayOf(e.time) == DayOf(chosen.time)) visit.push_back(e);
    // Stamps have a fixed width, so with the same offset their text order is their time order. The
    // stable sort keeps entries with equal stamps in the order they were recorded.
    std::stable_sort(visit.begin(), visit.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
    return visit;
}

std::string CertificateHtml(const std::vector<Entry>& visit, const CertificateScope& scope) {
    // An empty visit falls back to `none`, which has to outlive the reference; its empty time
    // makes the date of work a dash.
    const Entry none;
    const Entry& first = visit.empty() ? none : visit.front();
    std::string engineer, tag;
    std::optional<platform::CalendarDate> calibrated;
    // Empty fields are skipped, so an entry without an engineer or tag does not erase one already
    // found.
    for (const Entry& e : visit) {
        if (!e.engineer.empty()) engineer = e.engineer;
        if (!e.tag.empty()) tag = e.tag;
        // A refused calibration sets no day, and a confirmed entry of another procedure leaves the
        // day found earlier in place.
        if (e.outcome == Outcome::Confirmed)
            if (const auto day = StoredDay(ValueOf(e.after, kCalibrationDayName))) calibrated = day;
    }
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\"><title>Протокол калибровки</title></head>"
        "<body>\n<h1>Протокол калибровки</h1>\n"
        "<p>Kalvio " +
        Escaped(scope.toolVersion) + "; дата документа: " + LocalDay(scope.documentDay) +
        "</p>\n<p>Исполнитель: " + Escaped(engineer.empty() ? "не указан" : engineer) +
        "</p>\n<p>Прибор: " + Escaped(tag.empty() ? "метка не задана" : tag) + "; " + KindOf(first.unit) + "; " +
        Escaped(first.unit) + ", " + Escaped(first.via) +
        "</p>\n<p>Дата работ: " + (StoredDay(DayOf(first.time)) ? LocalDay(*StoredDay(DayOf(first.time))) : "—") +
        "</p>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">\n"
        "<tr><th>Параметр</th><th>Как найдено</th><th>Как оставлено</th></tr>\n";
    // A bump test changes nothing: it has its line below the table, not rows in it.
    for (const Entry& e : visit)
        if (e.procedure != bump_entry::kProcedure) html += ProcedureRows(e);
    html += "</table>\n";
    // The day came through StoredDay, so it is a real one that DueDay can count from: 19.12.2026
    // with an interval of 6 gives 19.06.2027.
    if (calibrated)
        html += "<p>Дата калибровки: " + LocalDay(*calibrated) +
                "; следующая калибровка до: " + LocalDay(DueDay(*calibrated, scope.intervalMonths)) + "</p>\n";
    else
        html += "<p>Калибровка АЦП в этот день не подтверждена прибором.</p>\n";
    // The whole visit is passed on, including the bump tests kept out of the table; with none
    // among them the line says so.
    html += "<p>" + Escaped(bump_entry::CertificateLine(visit)) + "</p>\n";
    // An unknown engineer leaves the place beside the signature blank, unlike the wording used at
    // the top of the page.
    html += "<p>Исполнитель: ____________________ (подпись) " + Escaped(engineer) +
            "</p>\n<p>Представитель предприятия: ____________________ (подпись)</p>\n</body></html>\n";
    return html;
}

}  // namespace kalvio::journal
