/*
 * Lists the service record for a unit and period, and makes reports and certificates from it. Read
 * scans the record on the worker and returns a Found; Show puts that into shown_ and the list,
 * while a report uses it without touching the list. A certificate starts from the listed snapshot
 * and its selected row. Snapshots are immutable and shared, so a scan can reuse the previous one
 * while the list still shows it.
 */
#include "journalview/JournalDlg.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "journal/Certificate.h"
#include "journal/EntryText.h"
#include "journalview/DocumentSave.h"
#include "journal/Recorder.h"
#include "journal/UnitsDue.h"
#include "journalview/LogFilter.h"
#include "platform/Calendar.h"
#include "platform/FreeMemory.h"
#include "platform/MessageSink.h"
#include "resources/Resources.h"
#include "resources/ids/ServiceJournalIds.h"
#include "language/Language.h"

namespace kalvio::journalview {

using namespace ids::service_journal;
namespace fs = std::filesystem;

CJournalDlg::CJournalDlg(journal::Journal journal, std::string toolVersion, int intervalMonths, journal::UnitTags units)
    : Dialog(resources::DialogTemplateById(kTemplate)),
      journal_(std::move(journal)),
      toolVersion_(std::move(toolVersion)),
      intervalMonths_(intervalMonths),
      plantUnits_(std::move(units)) {}

CJournalDlg::~CJournalDlg() {
    // The list shares ownership of shown_ as its row source. Its rows and this reference must both
    // be dropped before the freed memory can be handed back, hence the order of the steps.
    reader_.Stop();
    // Months of entries were read: what held them goes back to the system with the window.
    DeleteAllRows(kList);
    shown_.reset();
    platform::ReturnFreedMemory();
}

void CJournalDlg::OnInitDialog() {
    const int width = ControlRect(kList).Width();
    // Whole pixels again: at a width of 600 these are 114, 48, 78 and 84, the two value columns
    // take 69 each, and the last column gets 600 - 324 - 138 - 20 = 118.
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
    Show({});
}

void CJournalDlg::OnCommand(int id) {
    // Handled before the fields are read: a certificate depends on the selected row, so a bad date
    // does not block it.
    if (id == kCertificate) return WriteCertificate();
    journal::ReportScope scope;
    if ((id != kShow && id != kReport) || !ReadScope(scope)) return;
    if (id == kShow) return Show(scope);
    // An empty unit means all units, which the list accepts but a report does not.
    if (scope.unit.empty()) {
        platform::ShowMessage(kChooseUnit);
        SetFocus(kUnit);
        return;
    }
    // The report gets entries read just now, which may be newer than those listed. `found` lives
    // until WriteReport returns, and so keeps alive the entries passed by reference.
    if (const auto found = Read(scope)) WriteReport(scope, *found->shown);
}

void CJournalDlg::OnCancel() {
    // A read under way is given up, not waited for.
    reader_.ClearRunFlag();
    EndDialog(kalvio::ui::kIdCancel);
}

// Leaves shown_ alone, so a failed read changes neither the list nor the snapshot behind it; the
// unit choices are refreshed on success.
std::shared_ptr<const CJournalDlg::Found> CJournalDlg::Read(const journal::ReportScope& scope) {
    const int chosen = Selection(kList);
    // The entry's text is copied to find it again, since its row number may differ after the new
    // scan.
    const std::string chosenLine =
        shown_ && chosen >= 0 && chosen < static_cast<int>(shown_->Count()) ? std::string(shown_->LineAt(chosen)) : "";
    auto found = std::make_shared<Found>();
    // The months read last time are taken over where their files have not changed.
    const bool started =
        reader_.Start([this, scope, chosenLine, found, previous = shown_](const std::atomic<bool>& run) {
            // The closure's own copy of shown_ keeps the previous record alive for as long as the
            // scan borrows it by pointer.
            auto record = journal::Scan(journal_, previous ? &previous->Record() : nullptr, run, [this](int percent) {
                SetText(kStatus, language::Tr(kReading) + std::to_string(percent) + " %");
            });
            // A scan that yields no record leaves found->shown null, which the check after Await
            // turns into a null result.
            if (!record) return;
            // ShownEntries shares ownership of the record its selection was made from, so the two
            // stay together however long the list uses them.
            auto kept = std::make_shared<const journal::ScannedRecord>(std::move(*record));
            found->units = kept->UnitsNewestFirst();
            found->unitsShown = journal::UnitsWithDue(found->units, kept->LastCalibrations(), plantUnits_.All(),
                                                      intervalMonths_, platform::Today());
            found->shown = std::make_shared<const ShownEntries>(kept, kept->Selected(scope));
            // -1 stands for no row chosen.
            found->row = chosenLine.empty() ? -1 : found->shown->RowOf(chosenLine);
        });
    // Await is reached just when the start succeeded, and the fields of `found` are read after it,
    // once the task is done with them.
    if (!started || !reader_.Await() || !found->shown) return nullptr;
    units_.Show(*this, std::move(found->units), std::move(found->unitsShown));
    return found;
}

void CJournalDlg::Show(const journal::ReportScope& scope) {
    const auto found = Read(scope);
    if (!found) return;
    shown_ = found->shown;
    SetRowSource(kList, shown_, found->row);
    // The reference stays valid because shown_, set above, owns the record.
    const journal::ScannedRecord& record = shown_->Record();
    // Damaged entries count as content: a record with nothing readable shows 0 of 0 and the
    // damaged count, not the text for an empty one.
    std::string status = record.Size() || record.Damaged()
                             ? language::Tr("Показано записей: ") + std::to_string(shown_->Count()) +
                                   language::Tr(" из ") + std::to_string(record.Size())
                             : std::string(kEmpty);
    if (record.Damaged()) status += language::Tr(kUnreadable) + std::to_string(record.Damaged());
    SetText(kStatus, status);
}

bool CJournalDlg::ReadScope(journal::ReportScope& scope) {
    // Set even when the dates turn out bad; the caller must drop the scope if this returns false.
    scope.toolVersion = toolVersion_;
    scope.unit = units_.Chosen(*this);
    return ReadPeriod(*this, kFrom, kTo, scope.from, scope.to);
}

// The entry check comes first, so a period without entries does not open the file dialog. The
// closure uses `entries` by reference, so the caller must keep them alive throughout the call.
void CJournalDlg::WriteReport(const journal::ReportScope& scope, const ShownEntries& entries) {
    if (!entries.Count()) {
        platform::ShowMessage(kNothingToReport);
        return;
    }
    // A unit's months of entries are parsed and laid out off the window too.
    SaveDocument(reader_, DocumentFormat::Report,
                 {kReportCaption, kHtmlReportCaption, "kalvio-report", kSaved, kNotSaved}, [&entries, scope] {
                     std::vector<journal::Entry> chosen;
                     chosen.reserve(entries.Count());
                     for (std::size_t row = 0; row < entries.Count(); ++row) chosen.push_back(entries.EntryAt(row));
                     return journal::ReportHtml(chosen, scope);
                 });
}

// Needs a listed row, as the visit is derived from it; the unit and period fields are not
// consulted.
void CJournalDlg::WriteCertificate() {
    const int row = Selection(kList);
    if (!shown_ || row < 0 || row >= static_cast<int>(shown_->Count())) {
        platform::ShowMessage(kChooseEntry);
        return;
    }
    // The visit is found by the times and units the read kept; only its entries are parsed.
    SaveDocument(
        reader_, DocumentFormat::Report,
        {kCertificateCaption, kHtmlCertificateCaption, "kalvio-certificate", kCertificateSaved, kCertificateNotSaved},
        [this, shown = shown_, row] {
            // A list row is a position in the selection, so IndexAt first turns it into an index
            // in the whole record. The visit can therefore include entries the current scope does
            // not list.
            const std::vector<journal::Entry> visit =
                shown->Record().VisitOf(shown->IndexAt(static_cast<std::size_t>(row)));
            const journal::Entry& chosen = visit.front();
            // The tags are read when the certificate is made, so an interval changed since the
            // last scan is taken into account. The line comes from the visit's first entry.
            const int months =
                journal::IntervalFor(plantUnits_.All(), journal::LineOf(chosen.via), chosen.unit, intervalMonths_);
            return journal::CertificateHtml(visit, {toolVersion_, platform::Today(), months});
        });
}

}  // namespace kalvio::journalview
