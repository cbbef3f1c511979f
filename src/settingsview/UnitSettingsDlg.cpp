/*
 * Lists the differences between a unit and a settings file and writes the differing blocks to the
 * unit after a confirmation. The differences are worked out once, in the constructor, and the
 * list, the question and the write all draw on them. Write runs Restore on the worker, which fills
 * outcome_; the status line and the closing message are then built from it.
 */
#include "settingsview/UnitSettingsDlg.h"

#include "language/Language.h"
#include "platform/MessageSink.h"
#include "resources/Resources.h"
#include "resources/ids/UnitSettingsIds.h"

namespace kalvio::settingsview {

using namespace ids::unit_settings;
using unitsettings::Block;

namespace {

std::string Names(const std::vector<Block>& blocks) {
    std::string text;
    for (const Block block : blocks) text += (text.empty() ? "" : ", ") + language::Tr(unitsettings::BlockName(block));
    return text;
}

}  // namespace

CUnitSettingsDlg::CUnitSettingsDlg(link::CConnect* link, unitsettings::UnitSettings unit,
                                   unitsettings::UnitSettings file, std::string fileName,
                                   const std::vector<unitsettings::Block>& leftOut)
    : Dialog(resources::DialogTemplateById(kTemplate)),
      link_(link),
      unit_(std::move(unit)),
      file_(std::move(file)),
      fileName_(std::move(fileName)),
      differences_(unitsettings::Compare(unit_, file_, leftOut)) {}

void CUnitSettingsDlg::OnInitDialog() {
    SetText(kFile, fileName_);
    const int width = ControlRect(kList).Width();
    // For a width of 400 the columns are 160, 110 and 110, which leaves 20 spare.
    const int field = width * 2 / 5, value = (width - field) / 2 - width / 40;
    SetColumns(kList, {{"Параметр", field}, {"В приборе", value}, {"В файле", value}});
    std::vector<std::vector<std::string>> rows;
    for (const auto& d : differences_)
        rows.push_back({d.label, d.inUnit, d.inFile});  // the cells are translated as they are shown
    AppendRows(kList, std::move(rows), differences_.size());
    SetText(kStatus, language::Tr("Блоки с отличиями: ") + Names(unitsettings::BlocksOf(differences_)));
    Enable(kWrite, link_ != nullptr && !differences_.empty());
    SetFocus(kWrite);
}

void CUnitSettingsDlg::OnCommand(int id) {
    if (id == kWrite) Write();
}

void CUnitSettingsDlg::Write() {
    // OnOK reaches this even while the button is disabled, so the same conditions are tested
    // again.
    if (sent_ || !link_ || differences_.empty()) return;
    const std::vector<Block> blocks = unitsettings::BlocksOf(differences_);
    const std::string question = language::Tr(kConfirm) + Names(blocks) + "?";
    if (platform::ShowMessage(question, platform::MessageButtons::OkCancel) != platform::MessageAnswer::Ok) return;
    // Set before the run and not cleared: a dialog makes one attempt, even if the unit refuses a
    // block or the worker gets stuck.
    sent_ = true;
    Enable(kWrite, false);
    const bool finished = ui::RunOffWindow(
        traffic_, [this, blocks] { outcome_ = unitsettings::Restore(*link_, unit_, file_, blocks, record); });
    // The worker may still be filling outcome_, so it is not read here.
    if (!finished) return;
    SetText(kStatus, Summary());
    if (outcome_.Completed()) {
        platform::ShowInformation(kWritten);
        EndDialog(kalvio::ui::kIdOk);
        return;
    }
    // Dereferencing `refused` relies on Restore naming a block whenever the result is not
    // complete.
    platform::ShowMessage(language::Tr(kRefused) + language::Tr(unitsettings::BlockName(*outcome_.refused)) +
                          language::Tr(kNothingAfter));
}

std::string CUnitSettingsDlg::Summary() const {
    std::string text =
        outcome_.taken.empty() ? language::Tr(kNoneTaken) : language::Tr(kTakenLead) + Names(outcome_.taken);
    if (outcome_.refused)
        text += "; " + language::Tr(kRefused) + language::Tr(unitsettings::BlockName(*outcome_.refused));
    return text;
}

}  // namespace kalvio::settingsview
