#pragma once
#include <string>
#include <vector>

#include "journal/Journal.h"
#include "journal/Report.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Worker.h"

namespace kalvio::journalview {

// "Журнал работ": the service record's entries, newest first, for one unit or all and
// for a period of days; "Отчёт" writes the printable report of the chosen unit and
// period as HTML, or as PDF where the renderer lays documents out.
class CJournalDlg : public kalvio::ui::Dialog {
public:
    static constexpr const char* kAllUnits = "Все приборы";
    static constexpr const char* kEmpty = "Журнал работ пуст";
    static constexpr const char* kBadDate = "Укажите дату в виде ГГГГ-ММ-ДД, например 2026-12-01";
    static constexpr const char* kBadPeriod = "Начало периода позже его конца";
    static constexpr const char* kChooseUnit = "Выберите прибор, для которого составить отчёт";
    static constexpr const char* kNothingToReport = "За этот период у прибора нет записей";
    static constexpr const char* kReportCaption = "Сохранить отчёт";
    // Where the renderer writes no PDF (the Windows program), the dialog says what it writes.
    static constexpr const char* kHtmlReportCaption = "Сохранить отчёт в формате HTML";
    static constexpr const char* kSaved = "Отчёт сохранён в файл ";
    static constexpr const char* kNotSaved = "Отчёт не сохранён: ";

    CJournalDlg(journal::Journal journal, std::string toolVersion);
    ~CJournalDlg() override;

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;

private:
    // Reads the whole record off the window; false when the read did not end (the
    // user has been told).
    bool Load();
    // The unit and period the fields name; false (the user told) for a date that is none.
    bool ReadScope(journal::ReportScope& scope);
    void ShowEntries();
    void WriteReport();

    const journal::Journal journal_;
    const std::string toolVersion_;
    std::vector<journal::Entry> entries_;  // the whole record, as read on opening
    std::vector<std::string> units_;       // the drop-down's units, after "all"
    kalvio::ui::Worker reader_;
};

}  // namespace kalvio::journalview
