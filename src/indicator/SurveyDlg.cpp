/*
 * Runs a survey of the planned sensor units on a worker, shows it row by row and offers the table
 * for saving. Start() ends any earlier run, clears the window and result_, then launches
 * RunSurvey(), which reports back through Surveying() and Surveyed(); Finished() stores the
 * outcome and gives the buttons back. result_ and endedAt_ are shared between threads under
 * resultLock_, while due_ is written before the worker starts and just read by it.
 */
#include "indicator/SurveyDlg.h"

#include "console/CalibrationInterval.h"
#include "csv/CsvText.h"
#include "indicator/SurveyTable.h"
#include "journal/Report.h"
#include "journalview/DocumentSave.h"
#include "language/Language.h"
#include "options/Engineer.h"
#include "platform/Calendar.h"
#include "platform/MessageSink.h"
#include "platform/WallClock.h"
#include "resources/Resources.h"
#include "resources/ids/SurveyIds.h"

namespace kalvio::indicator {

using namespace ids::survey;

namespace {

survey_table::DueRule DueToday() { return {console::CalibrationIntervalMonths(), platform::Today()}; }

std::string Count(const SurveyResult& result) { return std::to_string(result.units.size()); }

}  // namespace

CSurveyDlg::CSurveyDlg(console::ConsoleSession& session, IndicatorPolling& polling, SurveyPlan plan,
                       std::string toolVersion)
    : Dialog(resources::DialogTemplateById(kTemplate)),
      session_(session),
      polling_(polling),
      plan_(std::move(plan)),
      toolVersion_(std::move(toolVersion)) {}

// Asks a running survey to end before the members go; worker_ is declared last and is therefore
// the first of them to be destroyed.
CSurveyDlg::~CSurveyDlg() { worker_.ClearRunFlag(); }

SurveyResult CSurveyDlg::Result() {
    std::lock_guard lock(resultLock_);
    return result_;
}

void CSurveyDlg::OnInitDialog() {
    const int width = ControlRect(kList).Width();
    // Shares of the width by what each column holds; the state takes what is left.
    constexpr int kPercent[survey_table::kColumnCount] = {4, 15, 7, 10, 0, 14, 17};
    // For a list 600 wide, 20 goes to the scroll bar and 402 to the six fixed columns, so the
    // state column, marked by share 0, gets 178.
    int used = width / 30;  // room for the scroll bar
    for (int share : kPercent) used += width * share / 100;
    std::vector<ui::ListColumn> columns;
    for (int c = 0; c < survey_table::kColumnCount; ++c)
        columns.push_back({survey_table::kColumns[c], kPercent[c] ? width * kPercent[c] / 100 : width - used});
    SetColumns(kList, std::move(columns));
    // An empty plan still gets a range of 0 to 1.
    SetRange(kBar, 0, std::max(SurveyedCount(plan_), 1));
    Start();
}

void CSurveyDlg::OnCommand(int id) {
    switch (id) {
        case kStart: Start(); break;
        case kStop: worker_.Stop(); break;
        case kCsv: Save(false); break;
        case kReport: Save(true); break;
        default: break;
    }
}

// The window stays open when the worker could not be stopped, since its body still uses this
// object.
void CSurveyDlg::OnCancel() {
    if (!worker_.Stop()) return;
    EndDialog(ui::kIdCancel);
}

void CSurveyDlg::ShowRunning(bool running) {
    Enable(kStart, !running);
    Enable(kCsv, !running);
    Enable(kReport, !running);
    Enable(kStop, running);
}

void CSurveyDlg::Start() {
    if (!worker_.Stop()) return;
    DeleteAllRows(kList);
    SetPosition(kBar, 0);
    {
        std::lock_guard lock(resultLock_);
        result_ = {};
    }
    // The interval is a setting: read once a survey, not once a row.
    due_ = DueToday();
    ShowRunning(true);
    // The body runs on the worker. Polling is held for the whole of RunSurvey() and resumed before
    // Finished() enables the buttons.
    const bool started = worker_.Start([this](const std::atomic<bool>& run) {
        // The console's cycles would fall between the survey's exchanges and slow it down.
        polling_.HoldCycles();
        const SurveyResult result = RunSurvey(session_, plan_, journal::UnitTags(), run, *this);
        polling_.ResumeCycles();
        Finished(result);
    });
    // Without a started worker Finished() never runs, so the buttons must be restored here.
    if (!started) ShowRunning(false);
}

// `done` counts from 0: with done 0, total 12 and id 7 the status ends in "7 (1 из 12)".
void CSurveyDlg::Surveying(int done, int total, int id) {
    SetPosition(kBar, done);
    SetText(kStatus, language::Tr(kSurveying) + std::to_string(id) + " (" + std::to_string(done + 1) +
                         language::Tr(" из ") + std::to_string(total) + ")");
}

void CSurveyDlg::Surveyed(const SurveyedUnit& unit) {
    AppendRows(kList, {survey_table::Cells(unit, due_, survey_table::Translated)}, model::indicator::kMaxEntries);
}

// The result and its end stamp change under one lock. The bar goes to the number of units in the
// result, so a survey stopped early leaves it part of the way. A failure takes precedence over a
// stop in the status text.
void CSurveyDlg::Finished(const SurveyResult& result) {
    {
        std::lock_guard lock(resultLock_);
        result_ = result;
        endedAt_ = csv::text::TimeStamp(platform::WallNow());
    }
    SetPosition(kBar, static_cast<int>(result.units.size()));
    if (!result.failure.empty())
        SetText(kStatus, language::Tr(kFailed) + " (" + language::Tr(result.failure) + ")");
    else
        SetText(kStatus, language::Tr(result.stopped ? kStopped : kFinished) + Count(result));
    ShowRunning(false);
}

// The document builders capture copies of the result and the rule, so they don't depend on result_
// while they run. The due rule is read afresh, so a table saved on a later day is judged by that
// day and not by the day of the survey.
void CSurveyDlg::Save(bool report) {
    const SurveyResult result = Result();
    if (result.units.empty()) {
        platform::ShowMessage(kNothingYet);
        return;
    }
    const survey_table::DueRule due = DueToday();
    if (!report) {
        journalview::SaveDocument(worker_, journalview::DocumentFormat::Csv,
                                  {kCsvCaption, kCsvCaption, "kalvio-survey", kSaved, kNotSaved},
                                  [result, due] { return survey_table::Csv(result.units, due); });
        return;
    }
    std::string endedAt;
    {
        std::lock_guard lock(resultLock_);
        endedAt = endedAt_;
    }
    // The page counts as complete when the survey was neither stopped nor broken off by a failure.
    const survey_table::Page page{toolVersion_, session_.WhereOf(0).unit, journal::LocalTimeOf(endedAt),
                                  options::StoredEngineer(), !result.stopped && result.failure.empty()};
    journalview::SaveDocument(worker_, journalview::DocumentFormat::Report,
                              {kReportCaption, kHtmlReportCaption, "kalvio-survey", kSaved, kNotSaved},
                              [result, page, due] { return survey_table::Html(result.units, page, due); });
}

}  // namespace kalvio::indicator
