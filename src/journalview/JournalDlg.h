#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "journal/CalibrationDue.h"
#include "journal/Journal.h"
#include "journal/Report.h"
#include "journal/UnitTags.h"
#include "ui/Dialog.h"
#include "ui/Worker.h"
#include "journalview/LogFilter.h"
#include "journalview/ShownEntries.h"
#include "resources/ids/ServiceJournalIds.h"

namespace kalvio::journalview {

// "Журнал работ": the service record's entries, newest first, for one unit or all and
// for a period of days, each unit listed with when its next calibration is due; "Отчёт" writes the printable report of
// the chosen unit and period, "Протокол" the certificate of the visit of the chosen entry (its unit, that day), as
// HTML, or as PDF where the renderer lays documents out. The record is read and chosen from off the window, which shows
// how far the reading got.
class CJournalDlg : public kalvio::ui::Dialog {
public:
    static constexpr const char* kEmpty = "Журнал работ пуст";
    static constexpr const char* kChooseUnit = "Выберите прибор, для которого составить отчёт";
    static constexpr const char* kNothingToReport = "За этот период у прибора нет записей";
    static constexpr const char* kReportCaption = "Сохранить отчёт";
    // Where the renderer writes no PDF (the Windows program), the dialog says what it writes.
    static constexpr const char* kHtmlReportCaption = "Сохранить отчёт в формате HTML";
    static constexpr const char* kSaved = "Отчёт сохранён в файл ";
    static constexpr const char* kNotSaved = "Отчёт не сохранён: ";
    static constexpr const char* kReading = "Чтение журнала: ";  // and the share read, "40 %"
    static constexpr const char* kChooseEntry = "Выберите запись визита, для которого составить протокол";
    static constexpr const char* kCertificateCaption = "Сохранить протокол";
    static constexpr const char* kHtmlCertificateCaption = "Сохранить протокол в формате HTML";
    static constexpr const char* kCertificateSaved = "Протокол сохранён в файл ";
    static constexpr const char* kCertificateNotSaved = "Протокол не сохранён: ";

    // `intervalMonths`: the plant's calibration interval, for the next due day of a unit
    // without one of its own in `units`.
    CJournalDlg(journal::Journal journal, std::string toolVersion, int intervalMonths = journal::kDefaultIntervalMonths,
                journal::UnitTags units = journal::UnitTags());
    ~CJournalDlg() override;

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    void OnCancel() override;

private:
    // What a read of the record found for a scope.
    struct Found {
        std::shared_ptr<const ShownEntries> shown;
        std::vector<std::string> units;       // newest first
        std::vector<std::string> unitsShown;  // each as the list shows it, with when it is due
        int row = -1;                         // where the entry chosen before is listed now
    };
    // Reads the record anew off the window (other consoles append while it is open),
    // then shows the units it names; nothing when the read did not end (the window
    // closed, another read running, or stuck: the user has been told).
    std::shared_ptr<const Found> Read(const journal::ReportScope& scope);
    // Lists the scope's entries, the chosen one kept chosen where it is still listed.
    void Show(const journal::ReportScope& scope);
    // The unit and period the fields name; false (the user told) for a date that is none.
    bool ReadScope(journal::ReportScope& scope);
    void WriteReport(const journal::ReportScope& scope, const ShownEntries& entries);
    void WriteCertificate();
    const journal::Journal journal_;
    const std::string toolVersion_;
    const int intervalMonths_;
    const journal::UnitTags plantUnits_;
    std::shared_ptr<const ShownEntries> shown_;  // what the list shows
    UnitChoice units_{ids::service_journal::kUnit};
    kalvio::ui::Worker reader_;
};

}  // namespace kalvio::journalview
