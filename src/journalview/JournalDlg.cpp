#include "journalview/JournalDlg.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <regex>

#include "journal/EntryText.h"
#include "platform/Calendar.h"
#include "platform/MessageSink.h"
#include "platform/PathText.h"
#include "platform/ReplaceFile.h"
#include "platform/ui/Backend.h"
#include "readings/ConsoleLog.h"
#include "resources/Resources.h"
#include "resources/ids/ServiceJournalIds.h"

namespace kalvio::journalview {

using namespace ids::service_journal;
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kDateChars = 32;  // room for a date typed with spaces around it
constexpr const char* kHtmlFilter = "HTML (*.html)";
constexpr const char* kPdfFilter = "PDF (*.pdf)";

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "YYYY-MM-DD" naming a day of the calendar.
bool IsDay(const std::string& text) {
    static const std::regex shape(R"(\d{4}-\d{2}-\d{2})");
    if (!std::regex_match(text, shape)) return false;
    const std::chrono::year_month_day day{std::chrono::year{std::stoi(text.substr(0, 4))},
                                          std::chrono::month{static_cast<unsigned>(std::stoi(text.substr(5, 2)))},
                                          std::chrono::day{static_cast<unsigned>(std::stoi(text.substr(8, 2)))}};
    return day.ok();
}

// "2026-12-15 15:07:53 +03:00": the stored time without its milliseconds, which
// nobody reads in a list, and with a space a reader's eye parses.
std::string TimeShown(const std::string& time) {
    static const std::regex stored(R"((\d{4}-\d{2}-\d{2})T(\d{2}:\d{2}:\d{2})(\.\d+)?(.*))");
    std::smatch parts;
    if (!std::regex_match(time, parts, stored)) return time;
    return parts[1].str() + " " + parts[2].str() + (parts[4].length() ? " " + parts[4].str() : "");
}

// The units the record names, the most recently changed first.
std::vector<std::string> UnitsNewestFirst(const std::vector<journal::Entry>& newestFirst) {
    std::vector<std::string> units;
    for (const journal::Entry& entry : newestFirst)
        if (std::find(units.begin(), units.end(), entry.unit) == units.end()) units.push_back(entry.unit);
    return units;
}

// kalvio-report-2026-12-16.html, in the folder the readings logs were last saved to.
fs::path SuggestedFile() {
    const platform::CalendarDate today = platform::Today();
    char name[48];
    std::snprintf(name, sizeof name, "kalvio-report-%04d-%02d-%02d.html", today.year, today.month, today.day);
    return readings::ConsoleLog::RememberedFolder() / name;
}

bool HasExtension(const fs::path& file, const std::string& extension) {
    std::string actual = file.extension().string();
    std::transform(actual.begin(), actual.end(), actual.begin(), [](unsigned char c) { return std::tolower(c); });
    return actual == extension;
}

}  // namespace

CJournalDlg::CJournalDlg(journal::Journal journal, std::string toolVersion)
    : Dialog(resources::DialogTemplateById(kTemplate)),
      journal_(std::move(journal)),
      toolVersion_(std::move(toolVersion)) {}

CJournalDlg::~CJournalDlg() { reader_.ClearRunFlag(); }

void CJournalDlg::OnInitDialog() {
    const int width = ControlRect(kList).Width();
    const int time = width * 19 / 100, unit = width * 8 / 100, via = width * 13 / 100, procedure = width * 14 / 100;
    const int values = width * 23 / 200;
    SetColumns(kList, {{"Время", time},
                       {"Прибор", unit},
                       {"Подключение", via},
                       {"Процедура", procedure},
                       {"До", values},
                       {"После", values},
                       // The rest, less room for the vertical scroll bar.
                       {"Итог", width - time - unit - via - procedure - 2 * values - width / 30}});
    SetItems(kUnit, {kAllUnits});
    SetSelection(kUnit, 0);
    if (Load()) ShowEntries();
}

void CJournalDlg::OnCommand(int id) {
    switch (id) {
        case kShow:
            if (Load()) ShowEntries();
            break;
        case kReport:
            if (Load()) WriteReport();
            break;
        default: break;
    }
}

bool CJournalDlg::Load() {
    // Other consoles append while the window is open: each look reads the record anew.
    auto read = std::make_shared<std::vector<journal::Entry>>();
    if (!kalvio::ui::RunOffWindow(reader_, [journal = journal_, read] { *read = journal.Read(); })) return false;
    entries_ = journal::Selected(*read, {});
    // The drop-down keeps the unit chosen, the newly heard ones joined in.
    const int chosen = Selection(kUnit);
    const std::string chosenUnit =
        chosen > 0 && chosen <= static_cast<int>(units_.size()) ? units_[static_cast<std::size_t>(chosen - 1)] : "";
    units_ = UnitsNewestFirst(entries_);
    std::vector<std::string> items = {kAllUnits};
    items.insert(items.end(), units_.begin(), units_.end());
    SetItems(kUnit, std::move(items));
    const auto at = std::find(units_.begin(), units_.end(), chosenUnit);
    SetSelection(kUnit, chosenUnit.empty() || at == units_.end() ? 0 : static_cast<int>(at - units_.begin()) + 1);
    return true;
}

bool CJournalDlg::ReadScope(journal::ReportScope& scope) {
    scope.toolVersion = toolVersion_;
    const int chosen = Selection(kUnit);
    scope.unit = chosen > 0 && chosen <= static_cast<int>(units_.size()) ? units_[static_cast<std::size_t>(chosen - 1)]
                                                                         : std::string();
    for (const auto& [id, day] : {std::pair{kFrom, &scope.from}, std::pair{kTo, &scope.to}}) {
        *day = Trimmed(FieldText(id, kDateChars));
        if (!day->empty() && !IsDay(*day)) {
            platform::ShowMessage(kBadDate);
            SetFocus(id);
            return false;
        }
    }
    if (!scope.from.empty() && !scope.to.empty() && scope.from > scope.to) {
        platform::ShowMessage(kBadPeriod);
        SetFocus(kFrom);
        return false;
    }
    return true;
}

void CJournalDlg::ShowEntries() {
    journal::ReportScope scope;
    if (!ReadScope(scope)) return;
    const std::vector<journal::Entry> shown = journal::Selected(entries_, scope);
    std::vector<std::vector<std::string>> rows;
    rows.reserve(shown.size());
    for (const journal::Entry& e : shown)
        rows.push_back({TimeShown(e.time), e.unit, e.via, e.procedure, journal::entry_text::ValuesText(e.before),
                        journal::entry_text::ValuesText(e.after), journal::entry_text::OutcomeAndWhy(e)});
    DeleteAllRows(kList);
    AppendRows(kList, std::move(rows), shown.size());
    SetText(kStatus, entries_.empty() ? std::string(kEmpty)
                                      : "Показано записей: " + std::to_string(shown.size()) + " из " +
                                            std::to_string(entries_.size()));
}

void CJournalDlg::WriteReport() {
    journal::ReportScope scope;
    if (!ReadScope(scope)) return;
    if (scope.unit.empty()) {
        platform::ShowMessage(kChooseUnit);
        SetFocus(kUnit);
        return;
    }
    if (journal::Selected(entries_, scope).empty()) {
        platform::ShowMessage(kNothingToReport);
        return;
    }
    kalvio::ui::Backend& backend = kalvio::ui::CurrentBackend();
    const bool writesPdf = backend.WritesPdf();
    const std::string filter = writesPdf ? std::string(kHtmlFilter) + ";;" + kPdfFilter : kHtmlFilter;
    const auto chosen = backend.ChoosePath({kalvio::ui::PathRequest::Kind::SaveFile,
                                            writesPdf ? kReportCaption : kHtmlReportCaption, SuggestedFile(), filter});
    if (!chosen) return;
    fs::path file = *chosen;
    const bool pdf = writesPdf && HasExtension(file, ".pdf");
    // The file is named for what it holds: a PDF name where no PDF is written takes .html.
    if (!pdf && HasExtension(file, ".pdf"))
        file.replace_extension(".html");
    else if (!pdf && !HasExtension(file, ".html") && !HasExtension(file, ".htm"))
        file += ".html";
    const std::string html = journal::ReportHtml(entries_, scope);
    const int error =
        pdf ? backend.WritePdf(html, file) : platform::ReplaceFile(file, html, platform::FileAccess::Document).error;
    if (error)
        platform::ShowMessage(readings::FileFailureMessage(kNotSaved, file, error));
    else
        platform::ShowInformation(kSaved + platform::PathText(file));
}

}  // namespace kalvio::journalview
