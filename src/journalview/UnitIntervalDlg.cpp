/*
 * Runs a small modal window that edits one number kept for a unit, which is found by its line and
 * its name together. The field is filled from the store on opening; the OK command and OnOK both
 * end in Accept, which checks the text, stores it and only then closes the window.
 */
#include "journalview/UnitIntervalDlg.h"

#include "journal/CalibrationDue.h"
#include "language/Language.h"
#include "journalview/LogFilter.h"
#include "platform/FileErrorText.h"
#include "platform/MessageSink.h"
#include "resources/Resources.h"
#include "resources/ids/UnitIntervalIds.h"

namespace kalvio::journalview {

using namespace ids::unit_interval;

namespace {

constexpr std::size_t kMaxChars = 16;  // room for a number typed with spaces around it

}  // namespace

CUnitIntervalDlg::CUnitIntervalDlg(journal::Where where, int plantMonths, journal::UnitTags units)
    : Dialog(resources::DialogTemplateById(kTemplate)),
      where_(std::move(where)),
      plantMonths_(plantMonths),
      units_(std::move(units)) {}

int CUnitIntervalDlg::Run() {
    if (where_.line.empty()) {
        platform::ShowMessage(kNoUnit);
        return kalvio::ui::kIdCancel;
    }
    return RunModal();
}

void CUnitIntervalDlg::OnInitDialog() {
    SetText(kUnit, where_.unit + ", " + where_.line);
    // Translated in two pieces, since a text with the number already joined in would not be found
    // in the table.
    SetText(kPlant,
            language::Tr("Пустое поле: интервал предприятия, ") + std::to_string(plantMonths_) + language::Tr(" мес."));
    const int own = units_.IntervalOf(where_.line, where_.unit);
    // Zero means no interval of the unit's own and is shown as an empty field; Accept stores 0 for
    // an empty one in turn.
    SetText(kMonths, own ? std::to_string(own) : "");
    SetFocus(kMonths);
}

void CUnitIntervalDlg::OnCommand(int id) {
    if (id == kOk) Accept();
}

void CUnitIntervalDlg::Accept() {
    const std::string typed = Trimmed(FieldText(kMonths, kMaxChars));
    const auto months = journal::IntervalMonths(typed);
    if (!typed.empty() && !months) {
        platform::ShowMessage(kBadMonths);
        SetFocus(kMonths);
        return;
    }
    // Anything but zero is an error code: the window then stays open with what was typed.
    if (const int error = units_.SetInterval(where_.line, where_.unit, months.value_or(0))) {
        platform::ShowMessage(language::Tr(kNotSaved) + platform::FileErrorText(error));
        return;
    }
    EndDialog(kalvio::ui::kIdOk);
}

}  // namespace kalvio::journalview
