/*
 * Runs a small modal window that edits the text kept for a unit, found by its line and name
 * together: filled from the store on opening, written back by Accept, which closes the window only
 * after the store took it.
 */
#include "journalview/UnitTagDlg.h"

#include "journalview/LogFilter.h"
#include "platform/FileErrorText.h"
#include "platform/MessageSink.h"
#include "resources/Resources.h"
#include "resources/ids/UnitTagIds.h"

namespace kalvio::journalview {

using namespace ids::unit_tag;

CUnitTagDlg::CUnitTagDlg(journal::Where where, journal::UnitTags tags)
    : Dialog(resources::DialogTemplateById(kTemplate)), where_(std::move(where)), tags_(std::move(tags)) {}

int CUnitTagDlg::Run() {
    if (where_.line.empty()) {
        platform::ShowMessage(kNoUnit);
        return kalvio::ui::kIdCancel;
    }
    return RunModal();
}

void CUnitTagDlg::OnInitDialog() {
    SetText(kUnit, where_.unit + ", " + where_.line);
    SetText(kTag, tags_.TagOf(where_.line, where_.unit));
    SetFocus(kTag);
}

void CUnitTagDlg::OnCommand(int id) {
    if (id == kOk) Accept();
}

void CUnitTagDlg::Accept() {
    // Blanks alone are trimmed to an empty name. A nonzero result is an error code and leaves the
    // window open for another try.
    if (const int error = tags_.Set(where_.line, where_.unit, Trimmed(FieldText(kTag, kMaxChars)))) {
        platform::ShowMessage(kNotSaved + platform::FileErrorText(error));
        return;
    }
    EndDialog(kalvio::ui::kIdOk);
}

}  // namespace kalvio::journalview
