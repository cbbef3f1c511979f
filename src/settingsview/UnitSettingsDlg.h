#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "journal/Recorder.h"
#include "link/LinkFwd.h"
#include "ui/Dialog.h"
#include "ui/Worker.h"
#include "unitsettings/Differences.h"
#include "unitsettings/Restore.h"

namespace kalvio::settingsview {

// "Настройки из файла": each field the unit holds otherwise than the file (field, in the
// unit, in the file). Nothing is written before the engineer confirms; then the blocks
// with differences go to the unit in order, up to the first it refuses.
class CUnitSettingsDlg : public kalvio::ui::Dialog {
public:
    static constexpr const char* kConfirm = "Записать в прибор блоки: ";
    static constexpr const char* kWritten = "Настройки из файла записаны в прибор";
    static constexpr const char* kRefused = "Прибор не принял блок: ";
    static constexpr const char* kNothingAfter = ". Следующие блоки не записаны.";
    static constexpr const char* kTakenLead = "Записаны: ";
    static constexpr const char* kNoneTaken = "Ничего не записано";
    // A configuration load takes a few seconds a unit on a slow line.
    static constexpr std::chrono::milliseconds kBound{std::chrono::minutes(2)};

    CUnitSettingsDlg(link::CConnect* link, unitsettings::UnitSettings unit, unitsettings::UnitSettings file,
                     std::string fileName, const std::vector<unitsettings::Block>& leftOut = {});

    journal::Recorder* record = nullptr;  // the service record; null keeps none
    // What the unit took; empty before the engineer let the file be written.
    const unitsettings::RestoreResult& Outcome() const { return outcome_; }

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    void OnOK() override { Write(); }

private:
    void Write();
    std::string Summary() const;

    link::CConnect* const link_;
    const unitsettings::UnitSettings unit_;
    const unitsettings::UnitSettings file_;
    const std::string fileName_;
    const std::vector<unitsettings::Difference> differences_;
    unitsettings::RestoreResult outcome_;
    bool sent_ = false;
    // Last: it goes first, joining a run that may still touch the dialog.
    kalvio::ui::Worker traffic_{kBound};
};

}  // namespace kalvio::settingsview
