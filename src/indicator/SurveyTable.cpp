/*
 * Turns surveyed units into text in three forms: the cells of one row, a CSV file and an HTML
 * page. Cells() feeds both the window's list and the page, so the two share their wording, while
 * Csv() builds its own wider row. The helpers take a Say function that either translates or passes
 * text through. A unit's register words are put into the output just when its reply is Answered;
 * otherwise the state text explains what happened.
 */
#include "indicator/SurveyTable.h"

#include "csv/CsvText.h"
#include "csv/QuotedFields.h"
#include "indicator/KalvioDlg.h"
#include "journal/CalibrationDue.h"
#include "journal/HtmlText.h"
#include "journal/Recorder.h"
#include "language/Language.h"
#include "model/ConcentrationText.h"
#include "sensor/DektaDisplay.h"

namespace kalvio::indicator::survey_table {

namespace {

namespace reg = model::sensor;
using Reply = SurveyedUnit::Reply;
constexpr const char* kNone = "—";

// The register holds hundredths: 1234 gives 12.34.
float Percent(const SurveyedUnit& unit) { return static_cast<float>(unit.words[reg::kConcentration]) / 100.0f; }

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    // Text of spaces alone, or none at all, ends here; substr() would throw on npos.
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The three replies without values return at once, Silent with its reason appended. An answered
// unit gets its state items joined by "; ".
std::string StateText(const SurveyedUnit& unit, Say say) {
    switch (unit.reply) {
        case Reply::LinkLost: return say(kLinkLost);
        case Reply::Silent: return say(kSilent) + say(unit.why);
        case Reply::NotConfigured: return say(CKalvioDlg::kUnitNotConfigured);
        case Reply::Answered: break;
    }
    std::string text;
    for (const char* item : sensor::dekta_display::StateItems(
             Percent(unit), unit.words[reg::kThreshold1], unit.words[reg::kThreshold2], unit.words[reg::kStateWord]))
        text += (text.empty() ? "" : "; ") + Trimmed(say(item));
    return text;
}

std::string CalibrationText(const SurveyedUnit& unit, Say say) {
    const platform::CalendarDate day = model::CalibrationDay(unit.words);
    if (!journal::IsRealDay(day)) return say(kNoDay);
    return journal::LocalDay(day) + say(kPoints) + std::to_string(unit.words[reg::kCalibrationPoints]);
}

// The due day is the calibration day plus the interval in months, with the overdue mark added when
// the rule's today is past it by Overdue(). Without a real calibration day there is nothing to
// count from, so a dash is returned.
std::string DueText(const SurveyedUnit& unit, const DueRule& rule, Say say) {
    const platform::CalendarDate day = model::CalibrationDay(unit.words);
    if (!journal::IsRealDay(day)) return kNone;
    const platform::CalendarDate due = journal::DueDay(day, rule.intervalMonths);
    return journal::LocalDay(due) + (journal::Overdue(due, rule.today) ? say(kOverdue) : "");
}

}  // namespace

std::string AsIs(std::string_view text) { return std::string(text); }

std::string Translated(std::string_view text) { return language::Tr(text); }

// The order must match kColumns, as the list and the HTML header take their titles from there. A
// unit that did not answer keeps its ID, tag and state, with dashes in the other four cells.
std::vector<std::string> Cells(const SurveyedUnit& unit, const DueRule& due, Say say) {
    const std::string id = std::to_string(unit.id);
    if (unit.reply != Reply::Answered) return {id, unit.tag, kNone, kNone, StateText(unit, say), kNone, kNone};
    return {id,
            unit.tag,
            std::to_string(unit.words[reg::kThreshold1]) + " / " + std::to_string(unit.words[reg::kThreshold2]),
            model::ConcentrationText(Percent(unit)),
            StateText(unit, say),
            CalibrationText(unit, say),
            DueText(unit, due, say)};
}

// Texts go through AsIs, so the file reads the same in every interface language. The thresholds
// get a column each, and missing values are empty fields instead of the dashes of Cells().
std::string Csv(const std::vector<SurveyedUnit>& units, const DueRule& due) {
    std::string text = csv::text::kByteOrderMark;
    text += csv::quoted::Line({"ID", "Метка", "Порог 1", "Порог 2", "Концентрация, % НКПР", "Состояние",
                               "Точек калибровки", "Калибровка", "Следующая до"});
    for (const SurveyedUnit& unit : units) {
        const bool answered = unit.reply == Reply::Answered;
        const platform::CalendarDate day = model::CalibrationDay(unit.words);
        // The day is worked out for every unit, but it counts only for one that answered.
        const bool calibrated = answered && journal::IsRealDay(day);
        const auto number = [answered](int value) { return answered ? std::to_string(value) : std::string(); };
        text += csv::quoted::Line({
            std::to_string(unit.id),
            unit.tag,
            number(unit.words[reg::kThreshold1]),
            number(unit.words[reg::kThreshold2]),
            answered ? csv::text::Number(Percent(unit)) : std::string(),
            StateText(unit, AsIs),
            number(unit.words[reg::kCalibrationPoints]),
            calibrated ? journal::LocalDay(day) : std::string(),
            calibrated ? DueText(unit, due, AsIs) : std::string(),
        });
    }
    return text;
}

// Fixed phrases passed to Tr() here carry their own tags and go in unescaped, so a translation
// must keep that markup. Values and column titles go through Escaped(), after translation where
// there is one.
std::string Html(const std::vector<SurveyedUnit>& units, const Page& page, const DueRule& due) {
    using journal::html_text::Escaped;
    using language::Tr;
    // The page reads like the record's report: its heading, the tool, the unit, the table
    // and the engineer's signature.
    std::string html =
        Tr("<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\"><title>Обзор установки</title></head>"
           "<body>\n<h1>Обзор установки</h1>\n<p>Kalvio ") +
        Escaped(page.toolVersion) + Tr("</p>\n<p>Устройство: ") + Escaped(journal::ShownUnitName(page.indicator)) +
        Tr("</p>\n<p>Время: ") + Escaped(page.time) + Tr("</p>\n<p>Исполнитель: ") + Escaped(page.engineer) + "</p>\n";
    // An incomplete survey still yields a page, with this notice above the rows it has.
    if (!page.complete) html += "<p>" + Escaped(Tr("Обзор прерван: в таблице не все БС")) + "</p>\n";
    html += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">\n<tr>";
    for (const char* column : kColumns) html += "<th>" + Escaped(Tr(column)) + "</th>";
    html += "</tr>\n";
    for (const SurveyedUnit& unit : units) {
        html += "<tr>";
        for (const std::string& cell : Cells(unit, due, Translated)) html += "<td>" + Escaped(cell) + "</td>";
        html += "</tr>\n";
    }
    html += Tr("</table>\n<p>Инженер: ____________________ (подпись)</p>\n</body></html>\n");
    return html;
}

}  // namespace kalvio::indicator::survey_table
