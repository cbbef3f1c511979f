/*
 * Shows the event log through a scope read from the window's fields, and acknowledges or exports
 * what is listed. Show reads the log on the worker, builds an immutable ShownEvents there and
 * swaps it into shown_ back in the window's code; the list, Acknowledge and Export all work from
 * that snapshot. An acknowledgement is written to the log first and then seen by reading the log
 * again. Reading and acknowledging share one worker, reader_.
 */
#include "journalview/EventsDlg.h"

#include <algorithm>
#include <chrono>

#include "csv/CsvText.h"
#include "events/EventText.h"
#include "options/Engineer.h"
#include "platform/FileErrorText.h"
#include "platform/MessageSink.h"
#include "platform/PathText.h"
#include "platform/ReplaceFile.h"
#include "platform/WallClock.h"
#include "ui/Backend.h"
#include "readings/ConsoleLog.h"
#include "resources/Resources.h"

namespace kalvio::journalview {

using namespace ids::event_log;
namespace fs = std::filesystem;

namespace {

constexpr const char* kCsvFilter = "CSV (*.csv)";
// The order is that of the kind list: ReadScope turns a selected row back into a kind by its
// position here.
constexpr events::EventKind kKinds[] = {
    events::EventKind::PollingStarted,     events::EventKind::PollingStopped,     events::EventKind::LinkLost,
    events::EventKind::LinkBack,           events::EventKind::Threshold1Exceeded, events::EventKind::Threshold1Cleared,
    events::EventKind::Threshold2Exceeded, events::EventKind::Threshold2Cleared,  events::EventKind::StateBitSet,
    events::EventKind::StateBitCleared,
};

}  // namespace

CEventsDlg::CEventsDlg(events::EventLog log) : Dialog(resources::DialogTemplateById(kTemplate)), log_(std::move(log)) {}

// The worker's tasks reach log_ through `this`, so the worker is stopped before the members go.
CEventsDlg::~CEventsDlg() { reader_.Stop(); }

void CEventsDlg::OnInitDialog() {
    const int width = ControlRect(kList).Width();
    // Shares of the list's width in whole pixels: at 600 they are 120, 84, 204 and 54, which
    // leaves 600 - 462 - 20 = 118 for the last column.
    const int time = width * 20 / 100, unit = width * 14 / 100, what = width * 34 / 100, value = width * 9 / 100;
    SetColumns(kList, {{"Время", time},
                       {"Прибор", unit},
                       {"Событие", what},
                       {"Значение", value},
                       // The rest, less room for the vertical scroll bar.
                       {"Квитирование", width - time - unit - what - value - width / 30}});
    std::vector<std::string> kinds = {kAllKinds};
    for (events::EventKind kind : kKinds) kinds.emplace_back(events::event_text::KindText(kind));
    SetItems(kKind, std::move(kinds));
    SetSelection(kKind, 0);
    // Until the log has been read, the unit list offers just its entry for all units.
    units_.Show(*this, {});
    Show({});
}

void CEventsDlg::OnCommand(int id) {
    if (id == kExport) return Export();
    events::EventScope scope;
    // ReadScope comes last in the condition, so an unrelated command neither reads the date fields
    // nor complains about them.
    if ((id != kShow && id != kAcknowledge && id != kAcknowledgeAll) || !ReadScope(scope)) return;
    if (id == kShow) return Show(scope);
    Acknowledge(scope, id == kAcknowledgeAll);
}

void CEventsDlg::OnCancel() {
    reader_.ClearRunFlag();
    EndDialog(kalvio::ui::kIdCancel);
}

bool CEventsDlg::ReadScope(events::EventScope& scope) {
    scope.unit = units_.Chosen(*this);
    const int kind = Selection(kKind);
    // Row 0 stands for all kinds and leaves scope.kind unset; row 3 gives kKinds[2], LinkLost.
    if (kind > 0 && kind <= static_cast<int>(std::size(kKinds))) scope.kind = kKinds[kind - 1];
    return ReadPeriod(*this, kFrom, kTo, scope.from, scope.to);
}

void CEventsDlg::Show(const events::EventScope& scope) {
    const int chosen = Selection(kList);
    // The event itself is remembered, not its row: a new read or another scope can move it to a
    // different row.
    const std::optional<events::Event> chosenEvent = shown_ && chosen >= 0 && chosen < static_cast<int>(shown_->Count())
                                                         ? std::optional(shown_->At(chosen).event)
                                                         : std::nullopt;
    SetText(kStatus, kReading);
    // The results live in shared objects that the task holds as well, so they do not depend on
    // this call's stack.
    auto read = std::make_shared<std::shared_ptr<const ShownEvents>>();
    auto units = std::make_shared<std::vector<std::string>>();
    auto damaged = std::make_shared<std::size_t>(0);
    const bool done = kalvio::ui::RunOffWindow(reader_, [this, scope, read, units, damaged] {
        auto log = std::make_shared<const std::vector<events::LoggedEvent>>(log_.Read(damaged.get()));
        *units = events::UnitsNewestFirst(*log);
        *read = std::make_shared<const ShownEvents>(log, events::Chosen(*log, scope));
    });
    // When the run fails, the former snapshot, list and unit choices stay in place.
    if (!done || !*read) return;
    shown_ = *read;
    units_.Show(*this, std::move(*units));
    int row = -1;
    // With no event chosen before, the loop does not run; an event no longer listed also leaves
    // row at -1.
    for (std::size_t r = 0; chosenEvent && r < shown_->Count(); ++r)
        if (shown_->At(r).event == *chosenEvent) {
            row = static_cast<int>(r);
            break;
        }
    SetRowSource(kList, shown_, row);
    const std::size_t total = shown_->Log().size();
    // The shown count follows the scope, while the total and the number awaiting are taken over
    // the whole log. A log with nothing but damaged entries is reported as 0 of 0 and not as
    // empty.
    std::string status = total || *damaged
                             ? kShownOf + std::to_string(shown_->Count()) + " из " + std::to_string(total) + kAwaiting +
                                   std::to_string(events::AwaitingAcknowledgement(shown_->Log()))
                             : std::string(kEmpty);
    if (*damaged) status += kUnreadable + std::to_string(*damaged);
    SetText(kStatus, status);
}

// Works on the listed snapshot: `all` takes the listed events that still await it, otherwise the
// selected row alone. `scope` does not choose the events; it is used to list them again
// afterwards.
void CEventsDlg::Acknowledge(const events::EventScope& scope, bool all) {
    if (!shown_) return;
    std::vector<events::Event> chosen;
    if (all) {
        for (std::size_t row = 0; row < shown_->Count(); ++row)
            if (events::AwaitsAcknowledgement(shown_->At(row))) chosen.push_back(shown_->At(row).event);
        if (chosen.empty()) {
            platform::ShowMessage(kNoneAwaiting);
            return;
        }
    } else {
        const int row = Selection(kList);
        // The row is checked against the snapshot before it is used as an index; -1 means no
        // selection.
        if (row < 0 || row >= static_cast<int>(shown_->Count())) {
            platform::ShowMessage(kChooseEvent);
            return SetFocus(kList);
        }
        if (!events::AwaitsAcknowledgement(shown_->At(static_cast<std::size_t>(row)))) {
            platform::ShowMessage(kNeedsNone);
            return;
        }
        chosen.push_back(shown_->At(static_cast<std::size_t>(row)).event);
    }
    // The name is asked for once there is something to acknowledge; without a name nothing is
    // written.
    const std::optional<std::string> engineer = options::EngineerOrAsk();
    if (!engineer) return;
    auto error = std::make_shared<int>(0);
    // Taken once, so events acknowledged together carry the same time.
    const std::string now = csv::text::TimeStamp(platform::WallNow());
    // The acknowledgement is put on the disk before the list says so.
    if (!kalvio::ui::RunOffWindow(
            reader_, [this, chosen, engineer, now, error] { *error = log_.Acknowledge(chosen, *engineer, now); }))
        return;
    if (*error) platform::ShowMessage(kNotAcknowledged + platform::FileErrorText(*error));
    // Reads again after a failed write too, so the list shows what the log holds.
    Show(scope);
}

// Exports the rows of the last read, in the scope they were listed with; fields edited since then
// have no effect until Show.
void CEventsDlg::Export() {
    if (!shown_ || !shown_->Count()) {
        platform::ShowMessage(kNothingToExport);
        return;
    }
    const auto chosen = kalvio::ui::CurrentBackend().ChoosePath(
        {kalvio::ui::PathRequest::Kind::SaveFile, kExportCaption,
         readings::ConsoleLog::RememberedFolder() / "kalvio-events.csv", kCsvFilter});
    if (!chosen) return;
    const int error = platform::ReplaceFile(*chosen, events::ExportCsv(shown_->Log(), shown_->Shown()),
                                            platform::FileAccess::Document)
                          .error;
    if (error)
        platform::ShowMessage(readings::FileFailureMessage(kNotExported, *chosen, error));
    else
        platform::ShowInformation(kExported + platform::PathText(*chosen));
}

}  // namespace kalvio::journalview
