#pragma once
#include <mutex>
#include <string>

#include "console/ConsoleSession.h"
#include "indicator/IndicatorPolling.h"
#include "indicator/SurveyTable.h"
#include "indicator/UnitSurvey.h"
#include "ui/Dialog.h"
#include "ui/Worker.h"

namespace kalvio::indicator {

// "Обзор установки": every configured sensor unit of the indicator unit at a glance. The
// survey starts when the window opens and runs on its worker with the console's polling
// held off; "Остановить" and closing end it within an exchange. The table is saved as
// CSV or as a page of the record's report.
class CSurveyDlg : public ui::Dialog, private SurveyObserver {
public:
    static constexpr const char* kSurveying = "Опрос БС №";  // its ID, then where the survey is
    static constexpr const char* kFinished = "Обзор завершён, опрошено БС: ";
    static constexpr const char* kStopped = "Обзор остановлен, опрошено БС: ";
    static constexpr const char* kFailed = "Обзор прерван: блок индикации не отвечает";
    static constexpr const char* kNothingYet = "Таблица пуста: сначала выполните обзор";
    static constexpr const char* kCsvCaption = "Сохранить обзор в формате CSV";
    static constexpr const char* kReportCaption = "Сохранить обзор установки";
    static constexpr const char* kHtmlReportCaption = "Сохранить обзор установки в формате HTML";
    static constexpr const char* kSaved = "Обзор сохранён в файл ";
    static constexpr const char* kNotSaved = "Обзор не сохранён: ";

    CSurveyDlg(console::ConsoleSession& session, IndicatorPolling& polling, SurveyPlan plan, std::string toolVersion);
    ~CSurveyDlg() override;

    // What the last survey found; safe while none runs.
    SurveyResult Result();

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    void OnCancel() override;

private:
    void Start();
    void ShowRunning(bool running);
    void Surveying(int done, int total, int id) override;
    void Surveyed(const SurveyedUnit& unit) override;
    void Finished(const SurveyResult& result);
    void Save(bool report);

    console::ConsoleSession& session_;
    IndicatorPolling& polling_;
    const SurveyPlan plan_;
    const std::string toolVersion_;
    survey_table::DueRule due_;  // set before each survey starts
    std::mutex resultLock_;
    SurveyResult result_;
    std::string endedAt_;  // the stamp of the last survey's end
    // Last: stopped before what its body uses goes.
    ui::Worker worker_;
};

}  // namespace kalvio::indicator
